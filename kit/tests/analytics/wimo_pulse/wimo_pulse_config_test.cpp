/*
 * Covers reading the WimoPulse settings from JSON and the rules that decide whether one event may
 * be sent. The reading tests pass text to WimoPulseConfig::Parse and look at the defaults, the
 * values taken over and the refused texts. The rule tests mostly build an EventConfig by hand and
 * run it over a list of times, calling CanSend first and UpdateStats after it only when the event
 * passed. The rule object carries its counts and its ban from one event to the next, so the order
 * of the times matters. The last tests look up rules by event name and read their free parameters.
 */
#include "kit/analytics/wimo_pulse/wimo_pulse_config.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/analytics/wimo_pulse/event_config.h"
#include "kit/analytics/wimo_pulse/wimo_pulse_event.h"
#include "kit/foundation/diagnostics/sdk_debug.h"
#include "kit/foundation/diagnostics/sdk_log_queue.h"

namespace {

using namespace WimoWORKS::WimoPulse;
using WimoWORKS::SDKDebug;

// The name "e" is quoted in the ban message that the throttling test compares, so changing it here
// breaks that test. With the default p of 1 no user is held back, which leaves the other limits as
// the only reason for a refusal.
EventConfig Rule(bool en, int32_t mts, double p = 1, int32_t mp = -1) {
  EventConfig r;
  r.ev = "e";
  r.en = en;
  r.mts = mts;
  r.p = p;
  r.mp = mp;
  return r;
}

// Sends `n` events of the rule at the given client-clock times, as the client
// does: the decision, then the count and throttling of each that passed.
std::vector<SendResult> Send(EventConfig& rule, const std::vector<float>& times,
                             double user = 0.5) {
  std::vector<SendResult> out;
  for (float t : times) {
    SendResult reason;
    WimoPulseEvent e;
    e.realtimeSinceStartup = t;
    // A refused event does not update the rule. With mts 3 and five times, the first three are
    // counted and the last two only record their refusal. The same t serves as the event's own
    // clock and as the current time, so both agree.
    if (rule.CanSend(user, &reason)) rule.UpdateStats(e, t);
    out.push_back(reason);
  }
  return out;
}

constexpr SendResult S = SendResult::Success;

TEST(WimoPulseConfigRead, MissingMembersKeepTheirDefaults) {
  std::string error;
  auto c = WimoPulseConfig::Parse(R"({"trackingEndpoint": "https://t.example/x"})", &error);
  ASSERT_TRUE(c) << error;
  EXPECT_EQ(c->trackingEndpoint, "https://t.example/x");
  EXPECT_FALSE(c->defaultEvents) << "a missing list stays apart from an empty one";
  EXPECT_TRUE(c->customEvents.empty());
  EXPECT_TRUE(c->sessionEventCachingEnabled);
  EXPECT_FALSE(c->customEventsEnabled);
  EXPECT_FALSE(c->defaultEventsEnabled);
  EXPECT_EQ(c->maxSessionLength, 0);
  EXPECT_FALSE(c->country);
  EXPECT_FALSE(c->value_schema);

  // The second text sets an empty defaultEvents list, fractions and a nested pr list. It also
  // carries an unknown object and an unknown null member, which must not make the reading fail.
  c = WimoPulseConfig::Parse(
      R"({"country":"DE","defaultEventsEnabled":true,"maxSessionLength":3600.5,"value_schema":"S",
          "platformId":2,"timestamp":1767225600000,"eventThrottlingEnabled":true,
          "eventThrottlingWindow":10,"eventThrottlingThreshold":3,"sessionEventCachingEnabled":false,
          "defaultEvents":[],"customEvents":[{"ev":"c","en":true,"mts":-1,"mp":2,"p":0.25,
          "pr":[{"k":"seconds","v":"60"}]}],"unknown":{"nested":[1,2]}, "country2": null})",
      &error);
  ASSERT_TRUE(c) << error;
  ASSERT_TRUE(c->defaultEvents);
  EXPECT_TRUE(c->defaultEvents->empty());
  // This number does not fit into 32 bits, so a timestamp narrowed on the way would show up here.
  EXPECT_EQ(c->timestamp, 1767225600000);
  EXPECT_EQ(c->maxSessionLength, 3600.5);
  EXPECT_FALSE(c->sessionEventCachingEnabled);
  ASSERT_EQ(c->customEvents.size(), 1u);
  const EventConfig& r = c->customEvents[0];
  EXPECT_EQ(r.ev, "c");
  EXPECT_EQ(r.mp, 2);
  EXPECT_EQ(r.p, 0.25);
  // The text gives no leftEvents, so this is the value a freshly read rule holds before any event
  // is counted.
  EXPECT_EQ(r.leftEvents, -1);
  // The parameter is stored as the text "60" and turned into a number by the getter; the fallback
  // 0 would reveal a failed lookup or conversion.
  EXPECT_EQ(r.GetInt("seconds", 0), 60);
}

TEST(WimoPulseConfigRead, UnreadableTextsAreRefusedWithTheReadersMessage) {
  // The texts fail at different depths: no JSON at all, a root that is not an object, a member of
  // the wrong type, and a wrong type inside a list or a list within a list. 3000000000 is above
  // the int32_t maximum of 2147483647, 1.5 is no integer, and the byte 0xff cannot occur in UTF-8.
  const char* bad[] = {
      "",
      "not json",
      "[1,2]",
      R"({"platformId": "2"})",
      R"({"platformId": 3000000000})",
      R"({"timestamp": 1.5})",
      R"({"defaultEvents": {}})",
      R"({"defaultEvents": [{"ev": 5}]})",
      R"({"customEvents": [{"pr": [{"k": 1}]}]})",
      R"({"defaultEventsEnabled": "true"})",
      "{\"country\": \"\xff\"}",
  };
  for (const char* text : bad) {
    std::string error;
    EXPECT_FALSE(WimoPulseConfig::Parse(text, &error)) << text;
    // A refusal without a message would leave the caller with nothing to report, so both are
    // required for each text.
    EXPECT_FALSE(error.empty()) << text;
  }
}

TEST(WimoPulseRules, SendDecisions) {
  struct Case {
    const char* name;
    EventConfig rule;
    std::vector<float> times;
    double user;
    std::vector<SendResult> results;
  };
  // This rule is off just like the "switched off" one; the throttling flag alone changes the
  // reported reason from FailedEventDisabled to FailedThrottleLimitsReached.
  EventConfig banned = Rule(false, -1);
  banned.eventThrottlingReached = true;
  // The share cases fix the comparison as inclusive: user 0.5 fails against p 0.4 but passes
  // against p 0.5. The mts cases separate -1, which sets no limit, from 0, which refuses the very
  // first event.
  const Case cases[] = {
      {"switched off", Rule(false, -1), {0}, 0.5, {SendResult::FailedEventDisabled}},
      {"banned by throttling", banned, {0}, 0.5, {SendResult::FailedThrottleLimitsReached}},
      {"user above the share", Rule(true, -1, 0.4), {0}, 0.5, {SendResult::FailedEventPercentage}},
      {"user at the share", Rule(true, -1, 0.5), {0}, 0.5, {S}},
      {"share 1 lets everyone through", Rule(true, -1, 1), {0}, 1.0, {S}},
      {"mts -1 never limits", Rule(true, -1), {0, 1, 2, 3, 4}, 0.5, {S, S, S, S, S}},
      {"mts 0 never sends",
       Rule(true, 0),
       {0, 1},
       0.5,
       {SendResult::FailedEventTrackLimitsReached, SendResult::FailedEventTrackLimitsReached}},
      {"mts 3 sends exactly three",
       Rule(true, 3),
       {0, 1, 2, 3, 4},
       0.5,
       {S, S, S, SendResult::FailedEventTrackLimitsReached,
        SendResult::FailedEventTrackLimitsReached}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Send changes the counts of the rule it gets, while the table is const, so each case works on
    // a copy.
    EventConfig rule = c.rule;
    EXPECT_EQ(Send(rule, c.times, c.user), c.results);
  }
}

TEST(WimoPulseRules, ThrottlingBansOnTheThresholdWithinTheWindow) {
  // The log queue is shared by the whole process. It has to be empty here because the ban message
  // is later read from its front.
  SDKDebug::logQueue.Clear();
  EventConfig rule = Rule(true, -1);
  // The window is 10 s and the threshold 3. The times 0, 11, 22 and 33 lie 11 s apart, so no two
  // of them share a window.
  rule.SetThrottlingParameters(10, 3);
  // Spread wider than the window: never banned.
  EXPECT_EQ(Send(rule, {0, 11, 22, 33}), (std::vector<SendResult>{S, S, S, S}));
  EXPECT_TRUE(rule.en);

  // A new rule starts without the times recorded above. Its events at 0, 4 and 9 span 9 s, which
  // puts three of them inside one window of 10 s.
  EventConfig burst = Rule(true, -1);
  burst.SetThrottlingParameters(10, 3);
  // The third within 10 s goes out and bans; the fourth fails.
  EXPECT_EQ(Send(burst, {0, 4, 9, 9.5f}),
            (std::vector<SendResult>{S, S, S, SendResult::FailedThrottleLimitsReached}));
  // The ban switches the rule off as well as setting the flag, so code that looks at en alone also
  // sees it as disabled.
  EXPECT_FALSE(burst.en);
  EXPECT_TRUE(burst.eventThrottlingReached);
  // This must be fatal, since the next lines read the front element and an empty queue has none.
  ASSERT_FALSE(SDKDebug::logQueue.empty());
  EXPECT_EQ(SDKDebug::logQueue.Front().Message(),
            "EventConfig::UpdateThrottling(WimoPulseEvent) - e is banned for this session!");
  EXPECT_EQ(SDKDebug::logQueue.Front().service_name, SDKDebug::ServiceName::WimoPulse);
  SDKDebug::logQueue.Clear();
}

TEST(WimoPulseRules, GlobalThrottlingReachesEveryRuleOnlyWhenEnabled) {
  std::string error;
  auto c = WimoPulseConfig::Parse(
      R"({"eventThrottlingWindow":10,"eventThrottlingThreshold":3,
          "defaultEvents":[{"ev":"a"}],"customEvents":[{"ev":"b"}]})",
      &error);
  ASSERT_TRUE(c) << error;
  // The text gives a window and a threshold but does not enable throttling, so this call must
  // leave the rules alone.
  c->UpdateEventThrottling();
  EXPECT_FALSE(c->GetConfigForEvent("a")->eventThrottlingEnabled);
  c->eventThrottlingEnabled = true;
  c->UpdateEventThrottling();
  for (const char* name : {"a", "b"}) {
    // "a" comes from the default list and "b" from the custom one, which shows that both lists are
    // walked.
    EventConfig* r = c->GetConfigForEvent(name);
    EXPECT_TRUE(r->eventThrottlingEnabled) << name;
    EXPECT_EQ(r->eventThrottlingWindow, 10.0) << name;
    EXPECT_EQ(r->eventThrottlingThreshold, 3) << name;
  }
}

TEST(WimoPulseRules, LookupTakesTheFirstRuleOfANameDefaultListFirst) {
  std::string error;
  // The mts values only serve as labels that tell which entry was found. "shared" stands in both
  // lists and must give 3, not 4; the doubled "x" and "y" must give the earlier entry, 1 and 5.
  auto c = WimoPulseConfig::Parse(
      R"({"defaultEvents":[{"ev":"x","mts":1},{"ev":"x","mts":2},{"ev":"shared","mts":3}],
          "customEvents":[{"ev":"shared","mts":4},{"ev":"y","mts":5},{"ev":"y","mts":6}]})",
      &error);
  ASSERT_TRUE(c) << error;
  EXPECT_EQ(c->GetConfigForEvent("x")->mts, 1);
  EXPECT_EQ(c->GetConfigForEvent("shared")->mts, 3);
  EXPECT_EQ(c->GetConfigForEvent("y")->mts, 5);
  // Names are compared with case, and a name without a rule gives a null pointer, so callers have
  // to check before using the result.
  EXPECT_EQ(c->GetConfigForEvent("X"), nullptr);
  EXPECT_EQ(c->GetConfigForEvent("missing"), nullptr);
}

TEST(WimoPulseRules, FreeParametersAndTheirGetters) {
  EventConfig r;
  EXPECT_EQ(r.GetString("k", "d"), "d") << "no pr at all";
  EXPECT_EQ(r.GetInt("k", 7), 7);
  EXPECT_FALSE(r.GetBool("k"));
  r.pr = std::vector<KeyValue>{{"b1", "TRUE"},   {"b2", "T"},   {"b3", "yes"},  {"b4", "1"},
                               {"b5", "0"},      {"i1", "12"},  {"i2", "12ab"}, {"i3", "-3"},
                               {"i4", ""},       {"f1", "1.5"}, {"f2", "abc"},  {"dup", "first"},
                               {"dup", "second"}};
  // "TRUE", "T" and "1" count as true; "yes", "0" and a missing key give false.
  struct BoolCase {
    const char* key;
    bool value;
  } bools[] = {{"b1", true}, {"b2", true},  {"b3", false},
               {"b4", true}, {"b5", false}, {"none", false}};
  for (auto& b : bools) EXPECT_EQ(r.GetBool(b.key), b.value) << b.key;
  // The fallback 99 is none of the stored numbers, so it can only come from a failed read. "12ab"
  // is refused as a whole instead of being read as 12, and an empty text also gives the fallback.
  struct IntCase {
    const char* key;
    int32_t value;
  } ints[] = {{"i1", 12}, {"i2", 99}, {"i3", -3}, {"i4", 99}, {"none", 99}};
  for (auto& i : ints) EXPECT_EQ(r.GetInt(i.key, 99), i.value) << i.key;
  EXPECT_FLOAT_EQ(r.GetFloat("f1", 0), 1.5f);
  EXPECT_FLOAT_EQ(r.GetFloat("f2", 2.5f), 2.5f);
  EXPECT_FLOAT_EQ(r.GetFloat("none", 3.5f), 3.5f);
  EXPECT_EQ(r.GetString("dup", std::nullopt), "first");
}

}  // namespace
