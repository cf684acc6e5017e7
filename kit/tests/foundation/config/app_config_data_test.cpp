/*
 * Checks how JSON configuration text becomes AppConfigData records and how the records are written
 * back. Small documents pin down the defaults, the treatment of missing, null and unknown members,
 * and error texts that carry the path of the bad member. The packaged demo configuration must
 * survive the trip through Parse and ToJson unchanged. A second reader, built on nlohmann's tree
 * and the same from_json mapping, serves as the reference: both have to accept the same texts,
 * yield the same records and report the same field errors. Parse returns its reason through the
 * error argument and logs nothing itself.
 */
#include "kit/foundation/config/app_config_data.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <random>
#include <set>
#include <sstream>

#include "engine/testing/test_world.h"

using WimoWORKS::AppConfigData;
using WimoWORKS::AppConfigSettings;

namespace {

// The engine fixture supplies logs(), which lets the tests check that reading stays silent.
class AppConfigDataTest : public engine::testing::EngineTest {};

// Shared by the cases in which settings are absent or null. The first four values are the ones to
// watch: they are non-zero, so a reader that cleared a field to 0 or false instead of leaving it
// alone would fail here.
void ExpectDefaultSettings(const AppConfigSettings& s) {
  EXPECT_FLOAT_EQ(s.ad_reward_time, 10.0f);
  EXPECT_FLOAT_EQ(s.unscaled_delta_time_cap, 5.0f);
  EXPECT_TRUE(s.wimo_ads_installed_apps_tracking_enabled);
  EXPECT_DOUBLE_EQ(s.ga_track_amount, 1.0);
  EXPECT_FALSE(s.ads_enabled);
  EXPECT_FALSE(s.rewarded_ads_enabled);
  EXPECT_FALSE(s.override_privacy_comp);
  EXPECT_EQ(s.first_ad_delay, 0);
  EXPECT_EQ(s.next_ad_delay, 0);
  EXPECT_EQ(s.privacy_policy_link, "");
  EXPECT_TRUE(s.ad_priorities.empty());
  EXPECT_TRUE(s.ad_rates_by_ad_network.empty());
  EXPECT_TRUE(s.ab_tests.tests.empty());
  EXPECT_EQ(s.ab_tests.enabled_countries, "");
}

// Every field of a default record, written out, compared with a parsed one:
// catches a field whose default differs from the table.
TEST_F(AppConfigDataTest, EmptyDocumentReadsAsAllDefaults) {
  auto data = AppConfigData::Parse("{}");
  ASSERT_TRUE(data.has_value());
  EXPECT_TRUE(data->ads.empty());
  EXPECT_TRUE(data->ad_networks.empty());
  EXPECT_EQ(data->info.country, "");
  ExpectDefaultSettings(data->settings);
  // Compares everything ToJson writes, including fields that the helper above does not name. Both
  // texts are parsed again so that only content counts, not layout.
  EXPECT_EQ(nlohmann::json::parse(data->ToJson()), nlohmann::json::parse(AppConfigData().ToJson()));
}

// A document that must be accepted, with the check to run on its records. The name is printed
// through SCOPED_TRACE when a check fails.
struct ReadCase {
  const char* name;
  const char* document;
  std::function<void(const AppConfigData&)> check;
};

TEST_F(AppConfigDataTest, MissingUnknownAndNestedMembers) {
  // The common rule is that reading starts from a default record and only a present, non-null
  // member changes it. To add a case, give the smallest document that shows the point and check
  // the neighbouring defaults too.
  const ReadCase cases[] = {
      {"no settings key keeps the settings defaults",
       R"({"info":{"bundle_id":"com.x","country":"DE"}})",
       [](const AppConfigData& d) {
         EXPECT_EQ(d.info.bundle_id, "com.x");
         EXPECT_EQ(d.info.country, "DE");
         ExpectDefaultSettings(d.settings);
       }},
      {"null members keep their defaults",
       R"({"info":null,"ads":null,"settings":{"ad_reward_time":null,"ga_id":null,"ab_tests":null}})",
       [](const AppConfigData& d) {
         EXPECT_EQ(d.info.bundle_id, "");
         // A null is treated as a missing member, so "ad_reward_time": null leaves 10 and does not
         // become 0.
         ExpectDefaultSettings(d.settings);
       }},
      {"unknown members anywhere are ignored",
       R"({"extra":[1,2],"info":{"new_field":{"a":1}},"settings":{"not_a_setting":true,"first_ad_delay":45},
           "ads":[{"keyword":"start","future":"x","ad":[{"type":"video","what":null}]}]})",
       [](const AppConfigData& d) {
         // The setting stands after an unknown one in the document, so reading 45 shows that the
         // unknown value was skipped whole and reading went on in the right place.
         EXPECT_EQ(d.settings.first_ad_delay, 45);
         ASSERT_EQ(d.ads.size(), 1u);
         EXPECT_EQ(d.ads[0].keyword, "start");
         ASSERT_EQ(d.ads[0].ad.size(), 1u);
         EXPECT_EQ(d.ads[0].ad[0].type, "video");
       }},
      {"network settings without attempt limits allow unlimited attempts",
       R"({"ad_networks":[{"ad_network_id":7,"settings":{"enabled":true,"key1":"k"}},{"ad_network_id":4}]})",
       [](const AppConfigData& d) {
         ASSERT_EQ(d.ad_networks.size(), 2u);
         // The loop covers both networks on purpose. The first has a settings object without
         // limits and the second has no settings at all, and -1 must come out in both cases; 0
         // would mean something other than unlimited.
         for (const auto& n : d.ad_networks) {
           const auto& s = n.settings;
           for (int limit : {s.max_interstitial_attempts, s.max_interstitial_video_attempts,
                             s.max_rewarded_video_attempts, s.max_panel_attempts,
                             s.max_banner_attempts, s.max_in_game_attempts})
             EXPECT_EQ(limit, -1);
         }
         EXPECT_TRUE(d.ad_networks[0].settings.enabled);
         EXPECT_EQ(d.ad_networks[0].settings.key1, "k");
         EXPECT_FALSE(d.ad_networks[1].settings.enabled);
       }},
      {"nested records and lists of records and ints",
       R"({"settings":{"ab_tests":{"enabled_countries":"ALL","tests":[
             {"test_id":3,"percentage":0.25,"variants":[{"variant_id":1,"parameters":"p"},{}]},{}]},
           "ad_priorities":[{"type":"video","ad_networks":[17,7,4]}],
           "ad_rates_by_ad_network":[{"rates_by_country":[{"country":"US","static":0.5,"video":2}]},{"ad_service_id":7}]}})",
       [](const AppConfigData& d) {
         const auto& ab = d.settings.ab_tests;
         EXPECT_EQ(ab.enabled_countries, "ALL");
         // An empty {} in a list still produces a record with default values, so positions and
         // counts match the document: two tests and, in the first, two variants.
         ASSERT_EQ(ab.tests.size(), 2u);
         EXPECT_EQ(ab.tests[0].test_id, 3);
         EXPECT_DOUBLE_EQ(ab.tests[0].percentage, 0.25);
         ASSERT_EQ(ab.tests[0].variants.size(), 2u);
         EXPECT_EQ(ab.tests[0].variants[0].parameters, "p");
         EXPECT_EQ(ab.tests[0].variants[1].variant_id, 0);
         EXPECT_EQ(ab.tests[1].test_id, 0);
         EXPECT_TRUE(ab.tests[1].variants.empty());
         ASSERT_EQ(d.settings.ad_priorities.size(), 1u);
         EXPECT_EQ(d.settings.ad_priorities[0].ad_networks, (std::vector<int>{17, 7, 4}));
         ASSERT_EQ(d.settings.ad_rates_by_ad_network.size(), 2u);
         const auto& r = d.settings.ad_rates_by_ad_network[0];
         // The default here is -1 and not 0, unlike the test and variant ids above, so a rate
         // entry without an id cannot be taken for one with id 0.
         EXPECT_EQ(r.ad_service_id, -1);
         ASSERT_EQ(r.rates_by_country.size(), 1u);
         // The JSON key is "static", a reserved word in C++, hence the trailing underscore in the
         // field name. The next line shows a whole number, 2, being accepted for a floating-point
         // field.
         EXPECT_DOUBLE_EQ(r.rates_by_country[0].static_, 0.5);
         EXPECT_DOUBLE_EQ(r.rates_by_country[0].video, 2.0);
         EXPECT_DOUBLE_EQ(r.rates_by_country[0].banner, 0.0);
         EXPECT_EQ(d.settings.ad_rates_by_ad_network[1].ad_service_id, 7);
       }},
      {"a present value replaces a non-zero default",
       R"({"settings":{"ad_reward_time":2.5,"unscaled_delta_time_cap":0,"wimo_ads_installed_apps_tracking_enabled":false,
           "ga_track_amount":0.1}})",
       [](const AppConfigData& d) {
         EXPECT_FLOAT_EQ(d.settings.ad_reward_time, 2.5f);
         // An explicit 0 or false counts as a value. Treating it as "not set" would bring back the
         // default, here 5 for the cap and true for the tracking flag.
         EXPECT_FLOAT_EQ(d.settings.unscaled_delta_time_cap, 0.0f);
         EXPECT_FALSE(d.settings.wimo_ads_installed_apps_tracking_enabled);
         EXPECT_DOUBLE_EQ(d.settings.ga_track_amount, 0.1);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    auto data = AppConfigData::Parse(c.document, &error);
    ASSERT_TRUE(data.has_value()) << error;
    c.check(*data);
  }
  // Checked once after the loop, since no case may log an error; skipping unknown or null members
  // is normal reading, not a problem to report.
  EXPECT_EQ(logs().ErrorCount(), 0);
}

// A document that must be refused. The reason is searched for inside the error, so a row may leave
// out detail that follows it, such as the parser's own words after "not JSON".
struct BrokenCase {
  const char* document;
  const char* reason;  // a fragment of the error text
};

TEST_F(AppConfigDataTest, BrokenDocumentsGiveTheirReasonNotExceptions) {
  // The expected texts give the path from the root with zero-based indices: the second ad of the
  // first placement is ads[0].ad[1]. Range cases guard against silent conversion: 4294967296 is 2
  // to the power 32 and would wrap to 0 in a 32-bit int, and 1e300 fits a double but not the float
  // behind ad_reward_time.
  const BrokenCase cases[] = {
      {"", "not JSON"},
      {"{\"settings\":", "not JSON"},
      {"[1,2]", "expected an object"},
      {R"({"settings":[]})", "settings: expected an object"},
      {R"({"settings":{"ads_enabled":"yes"}})", "settings.ads_enabled: expected a boolean"},
      {R"({"settings":{"first_ad_delay":1e12}})", "settings.first_ad_delay: integer out of range"},
      {R"({"settings":{"next_ad_delay":4294967296}})",
       "settings.next_ad_delay: integer out of range"},
      {R"({"settings":{"ad_reward_time":1e300}})", "settings.ad_reward_time: number out of range"},
      {R"({"ads":{"keyword":"start"}})", "ads: expected an array"},
      {R"({"ads":[{"ad":[{},{"priority":"high"}]}]})",
       "ads[0].ad[1].priority: expected an integer"},
      {R"({"settings":{"ad_priorities":[{"ad_networks":[1,"x"]}]}})",
       "settings.ad_priorities[0].ad_networks[1]: expected an integer"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.document);
    // Cleared for each document so that the error count at the end of the loop belongs to this
    // one.
    logs().Clear();
    std::string error;
    auto data = AppConfigData::Parse(c.document, &error);
    EXPECT_FALSE(data.has_value());
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    // The caller logs it, once, with what it was reading.
    EXPECT_EQ(logs().ErrorCount(), 0);
  }
}

std::string ReadText(const std::string& path) {
  // A file that cannot be opened gives an empty string and no error, so callers assert that the
  // text is not empty before using it.
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Every key of `doc` and of `expected` at the same places, recursively.
void CollectKeys(const nlohmann::json& j, const std::string& at, std::set<std::string>& out) {
  // Builds one path per member, for example ".ads" and ".ads[0].ad" for {"ads":[{"ad":[]}]}. Plain
  // values add nothing themselves, because their key was already inserted by the object that holds
  // them.
  if (j.is_object()) {
    for (auto it = j.begin(); it != j.end(); ++it) {
      out.insert(at + "." + it.key());
      CollectKeys(it.value(), at + "." + it.key(), out);
    }
  } else if (j.is_array()) {
    // Only the index goes into the path of an element. Lists of plain numbers therefore leave no
    // trace here beyond their own key, and a difference in them is found by comparing the whole
    // trees.
    for (size_t i = 0; i < j.size(); ++i)
      CollectKeys(j[i], at + "[" + std::to_string(i) + "]", out);
  }
}

// Adding a field to the records means adding it to the packaged file as well, or the key
// comparison fails; a member added only to the file fails in the other direction.
TEST_F(AppConfigDataTest, PackagedDemoConfigurationReadsBackFieldByField) {
  const std::string text =
      ReadText(std::string(WIMO_SOURCE_DIR) + "/assets/demo/resources/app_config.android.json");
  ASSERT_FALSE(text.empty());
  std::string error;
  auto data = AppConfigData::Parse(text, &error);
  ASSERT_TRUE(data.has_value()) << error;

  // The records written back give the document again: every member of the
  // document has a field of the same name, type and value, and the document
  // sets every field the records declare.
  nlohmann::json original = nlohmann::json::parse(text);
  nlohmann::json written = nlohmann::json::parse(data->ToJson());
  std::set<std::string> in_doc, in_records;
  CollectKeys(original, "", in_doc);
  CollectKeys(written, "", in_records);
  // The key sets are compared first because a mismatch then shows the paths concerned, which is
  // easier to read than two unequal trees.
  EXPECT_EQ(in_doc, in_records);
  EXPECT_EQ(written, original);

  const auto& d = *data;
  EXPECT_EQ(d.info.bundle_id, "com.wimo.demo");
  EXPECT_EQ(d.info.platform, "Android");
  EXPECT_EQ(d.info.production_app_id, "1001");

  // Every placement keyword the game and the ad services name is present and
  // has at least one ad bound to a configured network.
  std::set<int> network_ids;
  // Collected before the placements are checked, since each ad refers to its network by id only.
  for (const auto& n : d.ad_networks) network_ids.insert(n.ad_network_id);
  EXPECT_EQ(network_ids, (std::set<int>{3, 4, 7, 17, 100}));
  std::set<std::string> keywords;
  for (const auto& loc : d.ads) {
    keywords.insert(loc.keyword);
    EXPECT_FALSE(loc.ad.empty()) << loc.keyword;
    // An ad with an id outside the set could never find its network; the keyword in the message
    // tells which placement holds it.
    for (const auto& ad : loc.ad) EXPECT_TRUE(network_ids.count(ad.ad_network_id)) << loc.keyword;
  }
  // Only the presence of these names is required. A keyword that the document has beyond this list
  // passes.
  for (const char* k : {"start",
                        "between_scenes",
                        "movie_theater",
                        "scene_banner",
                        "forced",
                        "purchase_branch",
                        "dressup_item",
                        "decorate_item",
                        "drawing_color",
                        "drawing_item",
                        "main_map_panel",
                        "map_panel",
                        "start_panel",
                        "increase_status",
                        "drag_and_drop_item",
                        "reward_coins",
                        "double_coins",
                        "tool_unlock",
                        "not_enough_coins",
                        "timed_gift",
                        "custom_more_apps",
                        "watch_ad_button",
                        "branch_start_end",
                        "in_game",
                        "debug_console"})
    EXPECT_TRUE(keywords.count(k)) << k;

  // The test network must stay the last entry of the list, because it is found by position and not
  // by id.
  const auto* test_network = &d.ad_networks.back();
  EXPECT_EQ(test_network->ad_network_id, 100);
  EXPECT_EQ(test_network->keyword, "testads");
  EXPECT_TRUE(test_network->settings.enabled);
  EXPECT_TRUE(test_network->settings.allow_no_comp);
  EXPECT_EQ(test_network->settings.max_rewarded_video_attempts, -1);

  const auto& s = d.settings;
  EXPECT_TRUE(s.ads_enabled);
  EXPECT_TRUE(s.rewarded_ads_enabled);
  EXPECT_TRUE(s.interstitial_ads_enabled);
  EXPECT_EQ(s.first_ad_delay, 90);
  EXPECT_EQ(s.next_ad_delay, 120);
  // This value and the next equal the built-in defaults; that the document sets them itself is
  // shown by the key comparison above.
  EXPECT_FLOAT_EQ(s.ad_reward_time, 10.0f);
  EXPECT_FLOAT_EQ(s.unscaled_delta_time_cap, 5.0f);
  EXPECT_TRUE(s.override_privacy_comp);
  EXPECT_TRUE(s.override_data_settings);
  EXPECT_FALSE(s.override_age_settings);
  EXPECT_EQ(s.privacy_policy_link, "https://www.wimoworks.example/privacy-policy");
  ASSERT_EQ(s.ab_tests.tests.size(), 2u);
  EXPECT_EQ(s.ab_tests.enabled_countries, "ALL");
  EXPECT_EQ(s.ab_tests.tests[0].test_id, 101);
  EXPECT_DOUBLE_EQ(s.ab_tests.tests[0].percentage, 0.5);
  ASSERT_EQ(s.ab_tests.tests[0].variants.size(), 2u);
  // A single test can narrow the countries with a semicolon-separated list, while the value for
  // the whole group is "ALL".
  EXPECT_EQ(s.ab_tests.tests[1].enabled_countries, "US;GB;DE");
  ASSERT_FALSE(s.ad_priorities.empty());
  // Compared as a vector, so the order of the networks counts as well as their ids.
  EXPECT_EQ(s.ad_priorities[0].ad_networks, (std::vector<int>{17, 7, 4, 3}));
  ASSERT_FALSE(s.ad_rates_by_ad_network.empty());
  EXPECT_EQ(s.ad_rates_by_ad_network[0].ad_service_id, 7);
  EXPECT_EQ(logs().ErrorCount(), 0);
}

// The records as the earlier reader read them: nlohmann's tree, then the
// same field mapping.
std::optional<AppConfigData> ParseWithTree(const std::string& text, std::string* error) {
  // The false argument turns off nlohmann's exceptions, so a syntax error comes back as a
  // discarded value. Only field errors then arrive as exceptions, and the two kinds stay apart.
  nlohmann::json tree = nlohmann::json::parse(text, nullptr, false);
  if (tree.is_discarded()) {
    *error = "the text is not JSON";
    return std::nullopt;
  }
  AppConfigData data;
  try {
    // A field error can leave the record half filled, so the partly read data is dropped and only
    // the error text is kept. Any other exception type would escape and fail the calling test.
    WimoWORKS::from_json(tree, data);
  } catch (const WimoWORKS::JsonFieldError& e) {
    *error = e.what();
    return std::nullopt;
  }
  return data;
}

// Both readers must agree on one of three outcomes: equal records, not JSON at all, or a field
// error. No expected result is passed in, so a new text can be tried without working out its
// outcome first.
void ExpectSameAsTreeReader(const std::string& text) {
  std::string ours_error, theirs_error;
  auto ours = AppConfigData::Parse(text, &ours_error);
  auto theirs = ParseWithTree(text, &theirs_error);
  // An ASSERT ends only this helper, not the test that called it; a caller that wants to stop has
  // to ask for a fatal failure itself.
  ASSERT_EQ(ours.has_value(), theirs.has_value())
      << text << "\nours: " << ours_error << "\ntheirs: " << theirs_error;
  if (ours) {
    EXPECT_EQ(ours->ToJson(), theirs->ToJson()) << text;
  } else if (theirs_error.rfind("the text is not JSON", 0) == 0) {
    // For syntax errors only the opening words are compared. Parse adds its own detail after the
    // colon, which the reference reader does not provide.
    EXPECT_EQ(ours_error.rfind("the text is not JSON: ", 0), 0u) << ours_error;
  } else {
    // Field errors must match to the letter, path included, so both readers also have to name the
    // same first error when a document contains several.
    EXPECT_EQ(ours_error, theirs_error) << text;
  }
}

TEST_F(AppConfigDataTest, ReadsAsTheTreeReaderDoes) {
  // The rows sit at edges where two readers could easily part: the smallest and largest 32-bit int
  // and one past it, fractions given for an integer, 3.5e38 just above the largest float, half of
  // a surrogate pair, a raw byte that is not UTF-8, a repeated key, and text after the closing
  // brace.
  const std::vector<std::string> texts = {
      "{}", "", " ", "[]", "null", "{\"settings\":", "{\"info\":{}} x",
      R"({"settings":{"ads_enabled":true,"first_ad_delay":90,"ad_reward_time":2.5}})",
      R"({"settings":{"first_ad_delay":-2147483648,"next_ad_delay":2147483647}})",
      R"({"settings":{"first_ad_delay":2147483648}})",
      R"({"settings":{"first_ad_delay":12.9}})", R"({"settings":{"first_ad_delay":-0.5}})",
      R"({"settings":{"first_ad_delay":18446744073709551615}})",
      R"({"settings":{"ad_reward_time":3.5e38}})", R"({"settings":{"ga_track_amount":1e308}})",
      R"({"settings":{"ads_enabled":null,"privacy_policy_link":null}})",
      R"({"settings":{"privacy_policy_link":"a\u00e9\ud83d\ude00\n\"b\""}})",
      R"({"settings":{"privacy_policy_link":"\ud800"}})",
      "{\"settings\":{\"privacy_policy_link\":\"\xff\"}}",
      R"({"settings":{"privacy_policy_link":7}})", R"({"settings":{"ads_enabled":1}})",
      R"({"settings":{"unknown":{"deep":[1,[2,{"x":null}]]},"ads_enabled":true}})",
      R"({"settings":{"ads_enabled":true,"ads_enabled":false}})",
      R"({"ads":[null,{"keyword":"start","ad":[{"priority":3},null]}]})",
      R"({"ads":[1]})", R"({"ads":[[]]})", R"({"ad_networks":{}})",
      R"({"settings":{"ad_priorities":[{"ad_networks":[1,2.0,-3]}]}})",
      R"({"settings":{"ab_tests":{"tests":[{"test_id":1,"variants":[{"variant_id":2}]}]}}})",
  };
  for (const auto& t : texts) {
    SCOPED_TRACE(t);
    ExpectSameAsTreeReader(t);
  }
  // Where the two differ: nesting beyond the reader's limit is not JSON here.
  std::string error;
  // The brackets balance, 600 of each, so depth is the only thing that can make this text invalid.
  // The limit keeps deeply nested input from exhausting the stack of a recursive reader.
  EXPECT_FALSE(AppConfigData::Parse(std::string(600, '[') + std::string(600, ']'), &error));
  EXPECT_EQ(error, "the text is not JSON: nesting too deep");
}

// Random damage to the packaged configuration: both readers still agree.
TEST_F(AppConfigDataTest, ReadsDamagedConfigurationsAsTheTreeReaderDoes) {
  const std::string base =
      ReadText(std::string(WIMO_SOURCE_DIR) + "/assets/demo/resources/app_config.android.json");
  ASSERT_FALSE(base.empty());
  // The undamaged text goes first: if the readers disagree on that, the random rounds would only
  // blur the cause.
  ExpectSameAsTreeReader(base);
  // A fixed seed, and mt19937 yields the same numbers on every platform, so a failing round comes
  // back on the next run. Adding or removing a draw changes all the rounds after it.
  std::mt19937 rng(99);
  // Mostly characters with meaning in JSON, so damage hits its structure, numbers and literals;
  // the last two are a control character and a UTF-8 lead byte without its follower. Keep them at
  // the end: a hex escape takes in every hex digit after it, so \x01 followed by an "e" would
  // become another character.
  const std::string alphabet = "{}[],:\"\\ 0123456789.e-tfn\x01\xc3";
  for (int round = 0; round < 300; ++round) {
    std::string t = base;
    for (int k = 0; k < 2; ++k) {
      // Drawn again for each edit from the current length, because an erase in the first edit
      // shortens the text by one.
      size_t at = rng() % t.size();
      if (rng() % 2)
        t[at] = alphabet[rng() % alphabet.size()];
      else
        t.erase(at, 1);
    }
    ExpectSameAsTreeReader(t);
    // Stops at the first disagreement; otherwise each later mismatch could print the whole
    // configuration again.
    if (::testing::Test::HasFatalFailure()) return;
  }
}

}  // namespace
