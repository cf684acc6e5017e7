/*
 * Covers the event record from its fields to the request body, its result listeners and its reuse
 * through a pool. Fill completes a record, ToJson turns it into one object, and EventSender joins
 * the stored texts of several records into a body. The JSON is compared as text, so member order,
 * quoting and spacing are all part of what is checked. The pool tests use a pool held by
 * WimoPulseWrapper and therefore reset it around each test.
 */
#include "kit/analytics/wimo_pulse/wimo_pulse_event.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "kit/analytics/wimo_pulse/event_sender.h"
#include "kit/analytics/wimo_pulse/static_json_builder.h"
#include "kit/analytics/wimo_pulse/wimo_pulse_wrapper.h"

namespace {

using namespace WimoWORKS::WimoPulse;
using WimoWORKS::InstallRefererData;

// A record as the client completes it, before the case changes it.
void Fill(WimoPulseEvent& e) {
  e.eventName.Set("level_complete");
  e.timeStamp = 1767225600123;
  e.installTimeStamp.Set("1767225600000");
  e.userID = 42;
  e.sessionNumber = 3;
  e.appID.Set("682");
  e.appVersionCode = 1002003;
  e.country.Set("DE");
  e.platform = 1;
  e.deviceID.Set("dev-1");
  e.majorVersion = 2;
  e.minorVersion = 1;
  // The referrer gets a medium and a source but no name, so "istn" is missing from the expected
  // text until a case sets installSourceName itself.
  InstallRefererData referrer(std::nullopt);
  referrer.medium = "organic";
  referrer.source = "google-play";
  e.SetInstallSourceData(&referrer);
  e.deviceType = DeviceType::phone;
  e.userParameters.Set("{\"m\":\"n\"}");
}

// The start shared by the cases that leave these fields alone; it ends in a comma because more
// members follow. Numbers are written as quoted strings, and a case that changes an earlier field
// spells out its whole object.
const std::string kHead =
    R"({"ev":"level_complete","t":"1767225600123","it":"1767225600000","uid":"42","sn":"3",)"
    R"("aid":"682","av":"1002003","c":"DE","p":"1","did":"dev-1","wpmaj":"2","wpmin":"1",)"
    R"("istm":"organic","ists":"google-play",)";

struct JsonCase {
  const char* name;
  // A plain function pointer, so the lambdas in the table cannot capture anything; all they need
  // comes in through the record.
  void (*change)(WimoPulseEvent&);
  std::string json;
  int32_t count;
};

TEST(WimoPulseEventJson, EventObjectsAreWrittenByteForByte) {
  const JsonCase cases[] = {
      {"no parameters and no A/B test", [](WimoPulseEvent&) {},
       kHead + R"("dt":"phone","up":{"m":"n"}})", 0},
      {"a null parameter is counted but absent, an empty one is kept",
       [](WimoPulseEvent& e) {
         // All three entries are counted, giving 3, although "b" has no value and is left out of
         // "ep". The empty "c" stays in as "".
         EventParameters p = {{"a", "1"}, {"b", std::nullopt}, {"c", ""}};
         e.SetEventParameters(&p);
         // The two A/B members appear between "ists" and "dt" once they are set; the case above
         // shows that they are absent otherwise.
         e.abTestId = 7;
         e.abTestVariantId = 2;
         e.deviceType = DeviceType::tablet;
       },
       kHead + R"("abid":"7","abv":"2","dt":"tablet","ep":{"a":"1","c":""},"up":{"m":"n"}})", 3},
      {"empty and null fields",
       [](WimoPulseEvent& e) {
         // An empty text is written as "c":"", whereas the two null fields below lose their
         // members altogether.
         e.country.Set("");
         e.deviceID.SetNull();
         e.installTimeStamp.SetNull();
         // The smallest int64_t has no positive counterpart, so number writing that negates the
         // value first would overflow on it.
         e.userID = std::numeric_limits<int64_t>::min();
         e.sessionNumber = -1;
         e.deviceType = DeviceType::desktop;
       },
       R"({"ev":"level_complete","t":"1767225600123","uid":"-9223372036854775808","sn":"-1",)"
       R"("aid":"682","av":"1002003","c":"","p":"1","wpmaj":"2","wpmin":"1",)"
       R"("istm":"organic","ists":"google-play","dt":"desktop","up":{"m":"n"}})",
       0},
      {"quotes, backslashes and control characters are escaped, UTF-8 is not",
       [](WimoPulseEvent& e) {
         EventParameters p = {{"q", "say \"hi\""},
                              {"path", "C:\\dir\\"},
                              {"lines", "a\nb\r\tc"},
                              {"ctl", std::string("\x01\x1f", 2)},
                              {"utf", "\xc3\xa9t\xc3\xa9"}};
         e.SetEventParameters(&p);
         // Only the quote is escaped; the slash and the angle brackets stay as they are.
         e.installSourceName.Set("spring\"</script>");
       },
       R"({"ev":"level_complete","t":"1767225600123","it":"1767225600000","uid":"42","sn":"3",)"
       R"("aid":"682","av":"1002003","c":"DE","p":"1","did":"dev-1","wpmaj":"2","wpmin":"1",)"
       R"("istn":"spring\"</script>","istm":"organic","ists":"google-play","dt":"phone",)"
       R"("ep":{"q":"say \"hi\"","path":"C:\\dir\\","lines":"a\nb\r\tc","ctl":"\u0001\u001f",)"
       "\"utf\":\"\xc3\xa9t\xc3\xa9\"},\"up\":{\"m\":\"n\"}}",
       5},
  };
  for (const JsonCase& c : cases) {
    SCOPED_TRACE(c.name);
    WimoPulseEvent e;
    Fill(e);
    // The change has to come after Fill, which would otherwise overwrite it.
    c.change(e);
    const std::string json = e.ToJson();
    EXPECT_EQ(json, c.json);
    EXPECT_EQ(e.eventParametersCount, c.count);
    // Whatever the values hold, the server can read the object back.
    nlohmann::json parsed = nlohmann::json::parse(json, nullptr, false);
    // With exceptions turned off, the parser reports bad text through a discarded value, and
    // reading a member of that would make no sense, so the test stops here.
    ASSERT_FALSE(parsed.is_discarded());
    EXPECT_EQ(parsed["ev"], "level_complete");
  }
}

TEST(WimoPulseEventJson, EscapedValuesReadBackAsTheyWereGiven) {
  // The literal holds 13 bytes, and the length 14 takes in its closing zero byte too, so a NUL
  // inside a value is covered along with the quotes, control characters and a three-byte UTF-8
  // character.
  const std::string tricky = std::string("\"\\/\b\f\n\r\t\x7f \xe2\x82\xac", 14);
  EventParameters p = {{"v", tricky}};
  WimoPulseEvent e;
  e.SetEventParameters(&p);
  // Comparing after parsing accepts any valid way of escaping; what counts here is that no byte is
  // lost or changed.
  EXPECT_EQ(nlohmann::json::parse(e.eventParametersJson.Value())["v"], tricky);
}

TEST(WimoPulseEventJson, ParametersAreReadAtOnceAndNullOrEmptyGiveNoObject) {
  WimoPulseEvent e;
  EventParameters p = {{"k", "v"}};
  e.SetEventParameters(&p);
  p.clear();  // the caller may reuse its dictionary right away
  EXPECT_EQ(e.eventParametersJson.Value(), R"({"k":"v"})");
  EXPECT_EQ(e.eventParametersCount, 1);
  // The map is empty by now. Setting it must drop the object and the count of the earlier call
  // rather than keep them.
  e.SetEventParameters(&p);
  EXPECT_TRUE(e.eventParametersJson.IsNull());
  EXPECT_EQ(e.eventParametersCount, 0);
  e.SetEventParameters(nullptr);
  EXPECT_TRUE(e.eventParametersJson.IsNull());
}

TEST(WimoPulseEventJson, BatchBodiesWithAndWithoutSchema) {
  std::vector<std::unique_ptr<WimoPulseEvent>> one, three;
  for (const char* name : {"a", "b", "c"}) {
    three.push_back(std::make_unique<WimoPulseEvent>());
    // The stored text is set directly, so these cases depend on the joining alone and not on
    // ToJson.
    three.back()->sendJson = std::string("{\"ev\":\"") + name + "\"}";
  }
  one.push_back(std::make_unique<WimoPulseEvent>());
  one.back()->sendJson = R"({"ev":"a"})";
  // The schema is put between quotes exactly as given. It therefore has to arrive already escaped,
  // as in the second case, where the backslashes appear unchanged in the body.
  struct BodyCase {
    const std::vector<std::unique_ptr<WimoPulseEvent>>* records;
    std::string schema;
    std::string body;
  } cases[] = {
      {&one, "", R"({"records": [{"value":{"ev":"a"}}]})"},
      {&one, R"({\"type\":\"record\"})",
       R"({"value_schema": "{\"type\":\"record\"}","records": [{"value":{"ev":"a"}}]})"},
      {&three, "",
       R"({"records": [{"value":{"ev":"a"}},{"value":{"ev":"b"}},{"value":{"ev":"c"}}]})"},
      {&three, "S",
       R"({"value_schema": "S","records": [{"value":{"ev":"a"}},{"value":{"ev":"b"}},)"
       R"({"value":{"ev":"c"}}]})"},
  };
  // The same string is used for every case and starts with other text, so a body that was appended
  // instead of replaced would fail at once.
  std::string body = "left over";
  for (const BodyCase& c : cases) {
    EventSender::GeneratePostParam(*c.records, c.schema, &body);
    EXPECT_EQ(body, c.body);
  }
}

TEST(WimoPulseEventResults, ListenersRunInOrderAndTrimmedSuccessIsReported) {
  WimoPulseEvent e;
  std::vector<std::string> calls;
  e.AddResultListener(
      [&](SendResult r) { calls.push_back(std::string("1:") + SendResultName(r)); });
  auto second = e.AddResultListener(
      [&](SendResult r) { calls.push_back(std::string("2:") + SendResultName(r)); });
  e.InvokeResultAction(SendResult::Success);
  // From here on a success is reported as SuccessTrimmed, while a failure keeps its own name.
  e.isTrimmed = true;
  e.InvokeResultAction(SendResult::Success);
  e.InvokeResultAction(SendResult::FailedServerError);
  // The value returned when adding a listener identifies it for removal; the first listener stays
  // and still gets the next result.
  e.RemoveResultListener(second);
  e.InvokeResultAction(SendResult::FailedEventDisabled);
  EXPECT_EQ(calls, (std::vector<std::string>{"1:Success", "2:Success", "1:SuccessTrimmed",
                                             "2:SuccessTrimmed", "1:FailedServerError",
                                             "2:FailedServerError", "1:FailedEventDisabled"}));
  e.RemoveEvents();
  e.InvokeResultAction(SendResult::Success);
  // Two listeners for three results and one for the fourth make 7 calls. The result sent after
  // RemoveEvents must add none.
  EXPECT_EQ(calls.size(), 7u);
}

// The pool is class-wide, so records left by one test would change which object the next one gets
// and how many are counted. Resetting on both sides keeps the tests independent of their order.
class WimoPulseEventPool : public ::testing::Test {
 protected:
  void SetUp() override { WimoPulseWrapper::Reset(); }
  void TearDown() override { WimoPulseWrapper::Reset(); }
};

TEST_F(WimoPulseEventPool, ReleasedRecordsComeBackEmptyWithTheirCapacityAndAtMostHundredAreKept) {
  auto& pool = WimoPulseWrapper::eventObjectsPool();
  auto e = pool.Get();
  Fill(*e);
  // These fields are moved away from their defaults so that one forgotten when the record is
  // emptied shows up below. A new field of the record belongs here as well.
  e->abTestId = 3;
  e->mandatoryEvent = true;
  e->eventType = EventType::customEvent;
  e->deviceType = DeviceType::tablet;
  // A value of 300 characters makes the buffer grow, which gives the later capacity check
  // something to compare.
  EventParameters p = {{"key", std::string(300, 'x')}};
  e->SetEventParameters(&p);
  int calls = 0;
  e->AddResultListener([&](SendResult) { ++calls; });
  const size_t capacity = e->eventParametersJson.Capacity();
  // Ownership moves to the pool on release; this pointer is kept only to compare addresses,
  // proving that the same object is handed out again.
  WimoPulseEvent* raw = e.get();
  pool.Release(std::move(e));

  auto again = pool.Get();
  EXPECT_EQ(again.get(), raw);
  // An emptied record still writes its numbers as "0" and its device type as phone, while the text
  // fields are null and leave no member.
  EXPECT_EQ(again->ToJson(), R"({"t":"0","uid":"0","sn":"0","av":"0","p":"0","wpmaj":"0",)"
                             R"("wpmin":"0","dt":"phone"})");
  EXPECT_FALSE(again->mandatoryEvent);
  EXPECT_EQ(again->eventType, EventType::defaultEvent);
  EXPECT_TRUE(again->eventParametersJson.IsNull());
  EXPECT_GE(again->eventParametersJson.Capacity(), capacity);
  again->InvokeResultAction(SendResult::Success);
  // The listener holds a reference to a local variable, so one that survived the release could
  // later be called after its test or owner is gone.
  EXPECT_EQ(calls, 0);
  pool.Release(std::move(again));

  std::vector<std::unique_ptr<WimoPulseEvent>> taken;
  // All 150 records are held at the same time. Releasing and taking them one by one would reuse a
  // single record and never reach the limit.
  for (int i = 0; i < 150; ++i) taken.push_back(pool.Get());
  for (auto& t : taken) pool.Release(std::move(t));
  EXPECT_EQ(pool.Count(), WimoPulseWrapper::OBJECT_POOL_MAX_SIZE);
}

}  // namespace
