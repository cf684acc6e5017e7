#include "engine/java/java_bridge.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <thread>

#include "engine/core/tasks.h"
#include "engine/testing/test_world.h"

using namespace engine;

namespace {

constexpr const char* kBridge = "com.test.lib.Bridge";
constexpr const char* kOptions = "com.test.lib.Options";
constexpr const char* kListener = "com.test.lib.IListener";

// A small stand-in library: a bridge class with static methods and a state,
// and an options class with fields.
struct BridgeState {
  // What setValue stored and getValue looks up.
  std::map<std::string, std::string> values;
  // Keeps a reference to the proxy, so it can be called after the code that made it has let go of
  // its own.
  JavaObject listener;
};

// The lambdas hold the returned state by shared_ptr, so it lives as long as the registered class
// needs it, and a test can look at what the calls stored.
std::shared_ptr<BridgeState> RegisterStandIn() {
  auto state = std::make_shared<BridgeState>();
  JavaClassDef bridge(kBridge);
  bridge.Static("getInstance", {JavaKind::Object}, [](const JavaArgs& a) -> JavaResult {
    if (a[0].IsNull()) return JavaException{"java.lang.IllegalArgumentException", "no activity"};
    return JavaObject::New(kBridge).AsObject();
  });
  bridge.Static("setValue", {JavaKind::String, JavaKind::String},
                [state](const JavaArgs& a) -> JavaResult {
                  // A null string reads as "", so null is stored as a marker of its own to keep
                  // the two apart in the tests.
                  state->values[a[0].AsString()] = a[1].IsNull() ? "<null>" : a[1].AsString();
                  // An empty result is void, which is a different kind from the null that getValue
                  // returns.
                  return {};
                });
  bridge.Static("getValue", {JavaKind::String, JavaKind::String},
                [state](const JavaArgs& a) -> JavaResult {
                  auto it = state->values.find(a[0].AsString());
                  // A missing key answers null and ignores the second argument.
                  if (it == state->values.end()) return nullptr;
                  return it->second;
                });
  bridge.Static("initAnrWatchdog", {JavaKind::Int},
                [](const JavaArgs&) -> JavaResult { return {}; });
  // Declared as Long, so a plain int argument does not match it.
  bridge.Static("removeOlderThan", {JavaKind::Long},
                [](const JavaArgs&) -> JavaResult { return {}; });
  bridge.Static("setDebugMode", {JavaKind::Bool}, [](const JavaArgs&) -> JavaResult { return {}; });
  bridge.Static("getFilters", {}, [](const JavaArgs&) -> JavaResult {
    return std::vector<std::string>{"a", "b c"};
  });
  bridge.Static("getNothing", {}, [](const JavaArgs&) -> JavaResult { return nullptr; });
  bridge.Static("isOpen", {}, [](const JavaArgs&) -> JavaResult { return true; });
  bridge.Static("getMemory", {}, [](const JavaArgs&) -> JavaResult { return int32_t{512}; });
  // 2 to the power of 40 does not fit in 32 bits, so a value cut to an int on the way would show.
  bridge.Static("getTime", {}, [](const JavaArgs&) -> JavaResult { return int64_t{1} << 40; });
  bridge.Static("getName", {}, [](const JavaArgs&) -> JavaResult { return "vexa"; });
  bridge.Static("makeOptions", {},
                [](const JavaArgs&) -> JavaResult { return JavaObject::New(kOptions).AsObject(); });
  // A C++ exception leaves the lambda here, while "refuse" returns a Java one; both must reach the
  // caller as a failed result.
  bridge.Static("crash", {},
                [](const JavaArgs&) -> JavaResult { throw std::runtime_error("boom"); });
  bridge.Static("refuse", {}, [](const JavaArgs&) -> JavaResult {
    return JavaException{"java.lang.IllegalStateException", "not now"};
  });
  bridge.Static("setListener", {JavaKind::Object}, [state](const JavaArgs& a) -> JavaResult {
    state->listener = a[0].AsObject();
    return {};
  });
  // Sends three events from a thread of the library's own, as a native library would.
  bridge.Static("sendEvents", {}, [state](const JavaArgs&) -> JavaResult {
    // The thread gets its own copy of the reference and does not touch the shared state.
    JavaObject listener = state->listener;
    std::thread library([listener] {
      for (int i = 0; i < 3; ++i) listener.Call("sendToVexa", "event " + std::to_string(i));
    });
    // Joined before returning, so the three calls are finished and logged when sendEvents comes
    // back.
    library.join();
    return {};
  });
  bridge.Method("describe", {}, [](const JavaObject& self, const JavaArgs&) -> JavaResult {
    return "bridge@" + std::to_string(self.id());
  });
  JavaRegistry::Register(bridge);

  JavaClassDef options(kOptions);
  // A field is declared with a starting value or with a kind alone. A String declared by kind
  // reads as null until it is set.
  options.Field("navigation_enabled", false)
      .Field("count", JavaKind::Int)
      .Field("stamp", JavaKind::Long)
      .Field("label", JavaKind::String);
  JavaRegistry::Register(options);
  return state;
}

class JavaBridgeTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    engine::testing::EngineTest::SetUp();
    JavaRegistry::Reset();
    state = RegisterStandIn();
  }
  // The same object the registered lambdas write to.
  std::shared_ptr<BridgeState> state;
};

TEST_F(JavaBridgeTest, CallLogHoldsEveryCallWithArgumentKindsAndValuesInOrder) {
  JavaClass host(JavaHostActivity::kClassName);
  JavaObject activity = host.GetStatic("currentActivity").AsObject();
  JavaObject context = activity.Call("getApplicationContext").AsObject();
  JavaClass bridge(kBridge);
  JavaObject instance = bridge.CallStatic("getInstance", activity).AsObject();
  ASSERT_FALSE(instance.IsNull());
  // Static methods can be called through an instance and are logged under the class all the same.
  // The quotes in the key test how the log escapes text.
  instance.CallStatic("setValue", "key \"1\"", "v");
  instance.CallStatic("initAnrWatchdog", 3000);
  // The explicit type makes this a Long, which the log marks with an L.
  instance.CallStatic("removeOlderThan", int64_t{1700000000000});
  instance.CallStatic("setDebugMode", false);
  // null is accepted for a String parameter, but the log keeps its kind as Null.
  instance.CallStatic("setValue", "k2", nullptr);

  // Objects are logged as class@id. The id is taken from the object, as it is not known
  // beforehand.
  std::string a = activity.className() + "@" + std::to_string(activity.id());
  // Reading a static field is logged without parentheses. The "new" line comes from inside
  // getInstance, so it follows that call although the test never constructs the object itself.
  std::vector<std::string> expected = {
      std::string(JavaHostActivity::kClassName) + ".currentActivity",
      std::string(JavaHostActivity::kClassName) + ".getApplicationContext()",
      std::string(kBridge) + ".getInstance(" + a + ")",
      "new " + std::string(kBridge) + "()",
      std::string(kBridge) + ".setValue(\"key \\\"1\\\"\", \"v\")",
      std::string(kBridge) + ".initAnrWatchdog(3000)",
      std::string(kBridge) + ".removeOlderThan(1700000000000L)",
      std::string(kBridge) + ".setDebugMode(false)",
      std::string(kBridge) + ".setValue(\"k2\", null)",
  };
  EXPECT_EQ(JavaCallLog::Lines(), expected);

  auto calls = JavaCallLog::ForClass(kBridge);
  // getInstance, the construction inside it and the five calls after it. The construction takes
  // index 1, so the arguments of setValue are found from index 2.
  ASSERT_EQ(calls.size(), 7u);
  EXPECT_EQ(calls[0].kind, JavaCallKind::StaticCall);
  EXPECT_EQ(calls[0].args[0].AsObject(), activity);
  EXPECT_EQ(calls[2].kinds(), (std::vector<JavaKind>{JavaKind::String, JavaKind::String}));
  EXPECT_EQ(calls[3].kinds(), std::vector<JavaKind>{JavaKind::Int});
  EXPECT_EQ(calls[4].kinds(), std::vector<JavaKind>{JavaKind::Long});
  EXPECT_EQ(calls[5].args[0], JavaValue(false));
  EXPECT_EQ(calls[6].kinds(), (std::vector<JavaKind>{JavaKind::String, JavaKind::Null}));
  EXPECT_EQ(state->values["key \"1\""], "v");
  EXPECT_EQ(state->values["k2"], "<null>");
  EXPECT_EQ(context.className(), JavaHostActivity::kContextClassName);
}

TEST_F(JavaBridgeTest, ResultsOfEveryKind) {
  JavaClass bridge(kBridge);
  struct Case {
    const char* method;
    JavaKind kind;
  };
  // Void and null are separate kinds: setDebugMode returns nothing, while getNothing returns a
  // null.
  const Case cases[] = {{"setDebugMode", JavaKind::Void},      {"getName", JavaKind::String},
                        {"getFilters", JavaKind::StringArray}, {"isOpen", JavaKind::Bool},
                        {"getMemory", JavaKind::Int},          {"getTime", JavaKind::Long},
                        {"makeOptions", JavaKind::Object},     {"getNothing", JavaKind::Null}};
  for (const Case& c : cases) {
    // The one method of the table that takes an argument; called without it, it would not match.
    JavaResult r = std::string(c.method) == "setDebugMode" ? bridge.CallStatic(c.method, true)
                                                           : bridge.CallStatic(c.method);
    ASSERT_TRUE(r.ok()) << c.method << " " << r.exception().ToString();
    EXPECT_EQ(r.value().kind(), c.kind) << c.method;
  }
  EXPECT_EQ(bridge.CallStatic("getName").AsString(), "vexa");
  EXPECT_EQ(bridge.CallStatic("getFilters").AsStringArray(),
            (std::vector<std::string>{"a", "b c"}));
  EXPECT_TRUE(bridge.CallStatic("isOpen").AsBool());
  EXPECT_EQ(bridge.CallStatic("getMemory").AsInt(), 512);
  EXPECT_EQ(bridge.CallStatic("getTime").AsLong(), int64_t{1} << 40);
  EXPECT_EQ(bridge.CallStatic("makeOptions").AsObject().className(), kOptions);
  // A null string answer reads as null, and as "" when taken as text.
  JavaResult none = bridge.CallStatic("getValue", "missing", "default");
  EXPECT_TRUE(none.IsNull());
  EXPECT_EQ(none.AsString(), "");
  // A null taken as an array is empty, as a null taken as text is "".
  EXPECT_TRUE(bridge.CallStatic("getNothing").AsStringArray().empty());
}

TEST_F(JavaBridgeTest, FailuresComeBackAsJavaExceptionsAndAreLogged) {
  JavaClass bridge(kBridge);
  // A JavaObject made without arguments is null.
  JavaObject null_object;
  struct Case {
    const char* what;
    JavaResult result;
    const char* exception;
  };
  // The calls run while the table is built, from top to bottom, so the first log entries follow
  // its rows. An int is not widened to a long: 5 finds no removeOlderThan. A wrong number of
  // arguments and a constructor that was not declared give the same error as a missing method.
  const Case cases[] = {
      {"missing class", JavaClass("com.none.Missing").CallStatic("getInstance"),
       "java.lang.ClassNotFoundException"},
      {"missing method", bridge.CallStatic("noSuchMethod", 1), "java.lang.NoSuchMethodError"},
      {"int for a long", bridge.CallStatic("removeOlderThan", 5), "java.lang.NoSuchMethodError"},
      {"too many arguments", bridge.CallStatic("setDebugMode", true, true),
       "java.lang.NoSuchMethodError"},
      {"missing static field", bridge.GetStatic("nothing"), "java.lang.NoSuchFieldError"},
      {"throwing stand-in", bridge.CallStatic("crash"), "java.lang.RuntimeException"},
      {"stand-in exception", bridge.CallStatic("refuse"), "java.lang.IllegalStateException"},
      {"exception inside the stand-in", bridge.CallStatic("getInstance", nullptr),
       "java.lang.IllegalArgumentException"},
      {"call on null", null_object.Call("describe"), "java.lang.NullPointerException"},
      {"missing constructor", JavaObject::New(kOptions, 3), "java.lang.NoSuchMethodError"},
      {"new of a missing class", JavaObject::New("com.none.Missing"),
       "java.lang.ClassNotFoundException"},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(c.result.ok()) << c.what;
    EXPECT_EQ(c.result.exception().class_name, c.exception) << c.what;
    // A failed call still has a value that can be read, and it is void.
    EXPECT_TRUE(c.result.value().IsVoid()) << c.what;
  }
  EXPECT_EQ(bridge.CallStatic("crash").exception().message, "boom");
  auto log = JavaCallLog::Entries();
  // A lower bound, as the extra call to crash above is logged too.
  ASSERT_GE(log.size(), std::size(cases));
  EXPECT_EQ(log[0].exception, "java.lang.ClassNotFoundException");
  EXPECT_EQ(log[1].ToString(),
            std::string(kBridge) + ".noSuchMethod(1) threw java.lang.NoSuchMethodError");
  // A stand-in that throws leaves the bridge usable.
  EXPECT_TRUE(bridge.CallStatic("isOpen").ok());
}

TEST_F(JavaBridgeTest, ObjectsAreConstructedAndTheirFieldsWrittenAndRead) {
  JavaResult made = JavaObject::New(kOptions);
  ASSERT_TRUE(made.ok());
  JavaObject options = made.AsObject();
  // The starting value given at registration.
  EXPECT_FALSE(options.Get("navigation_enabled").AsBool());
  EXPECT_TRUE(options.Get("label").IsNull());

  EXPECT_TRUE(options.Set("navigation_enabled", true).ok());
  EXPECT_TRUE(options.Set("count", 7).ok());
  // The argument must have the exact kind of the field, so the Long gets an int64_t.
  EXPECT_TRUE(options.Set("stamp", int64_t{-9}).ok());
  EXPECT_TRUE(options.Set("label", "text").ok());
  EXPECT_EQ(options.Get("navigation_enabled").value(), JavaValue(true));
  EXPECT_EQ(options.Get("count").value(), JavaValue(7));
  EXPECT_EQ(options.Get("stamp").value(), JavaValue(int64_t{-9}));
  EXPECT_EQ(options.Get("label").AsString(), "text");
  // What a stand-in receiving the object sees.
  EXPECT_TRUE(options.PeekField("navigation_enabled").AsBool());

  // A value of the wrong kind is reported as a missing field and is not converted.
  EXPECT_EQ(options.Set("count", true).exception().class_name, "java.lang.NoSuchFieldError");
  EXPECT_EQ(options.Set("missing", true).exception().class_name, "java.lang.NoSuchFieldError");
  EXPECT_EQ(options.Get("missing").exception().class_name, "java.lang.NoSuchFieldError");
  // The refused write left the old value in place.
  EXPECT_EQ(options.Get("count").AsInt(), 7);

  // Every construction makes a fresh object.
  JavaObject other = JavaObject::New(kOptions).AsObject();
  EXPECT_FALSE(other == options);
  // The starting value again, not the true written to the first object.
  EXPECT_FALSE(other.Get("navigation_enabled").AsBool());
  // Index 3, because the construction and the two reads before it are logged first.
  EXPECT_EQ(JavaCallLog::Lines()[3], std::string(kOptions) + ".navigation_enabled = true");
}

// A proxy whose handler runs on the thread that calls it and leaves the real work to a posted
// callback. The vector is held by plain pointer, so it must outlive that callback.
class Listener : public JavaProxy {
 public:
  explicit Listener(std::vector<std::string>* received) : JavaProxy(kListener) {
    On("sendToVexa", [received](const JavaArgs& a) -> JavaResult {
      // Has to be read here: inside the posted callback the answer would be true whichever thread
      // made the call.
      bool on_main = MainThread::IsMainThread();
      // Copied out as a string, so the callback does not depend on the arguments of a call that
      // has returned by then.
      std::string data = a.at(0).AsString();
      MainThread::Post(
          [received, data, on_main] { received->push_back(data + (on_main ? " (main)" : "")); });
      return {};
    });
  }
};

TEST_F(JavaBridgeTest, ProxyCalledOnTheLibraryThreadHandsWorkToTheMainThread) {
  std::vector<std::string> received;
  {
    auto listener = std::make_shared<Listener>(&received);
    ASSERT_TRUE(JavaClass(kBridge).CallStatic("setListener", listener->object()).ok());
    // Asking again gives the same Java object, not a new one for each request.
    EXPECT_EQ(listener->object(), listener->object());
  }
  // The library holds the proxy after the kit dropped its own reference.
  ASSERT_TRUE(JavaClass(kBridge).CallStatic("sendEvents").ok());
  // The library's calls have finished, but what they posted waits for a frame.
  EXPECT_TRUE(received.empty());
  Step();
  // No entry ends in "(main)", so the handler ran on the library's thread. One thread posted all
  // three, which keeps their order.
  EXPECT_EQ(received, (std::vector<std::string>{"event 0", "event 1", "event 2"}));

  auto calls = JavaCallLog::ForClass(kListener);
  // Calls into a proxy are logged under the interface name it was made with.
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].kind, JavaCallKind::ProxyCall);
  EXPECT_EQ(calls[2].ToString(), std::string(kListener) + ".sendToVexa(\"event 2\")");

  // The proxy has a handler for sendToVexa alone, so another name fails as a missing method would
  // on a class.
  JavaResult unknown = state->listener.Call("onSomethingElse", 1);
  EXPECT_EQ(unknown.exception().class_name, "java.lang.NoSuchMethodError");
  EXPECT_TRUE(state->listener.IsProxy());
  EXPECT_EQ(state->listener.className(), kListener);
}

TEST_F(JavaBridgeTest, HostActivityAnswersItsContextAndSurvivesReset) {
  JavaObject activity =
      JavaClass(JavaHostActivity::kClassName).GetStatic("currentActivity").AsObject();
  ASSERT_FALSE(activity.IsNull());
  EXPECT_EQ(activity, JavaHostActivity::Current());
  JavaObject c1 = activity.Call("getApplicationContext").AsObject();
  // Each request gives the same context object.
  EXPECT_EQ(c1, activity.Call("getApplicationContext").AsObject());
  EXPECT_EQ(c1, JavaHostActivity::ApplicationContext());
  EXPECT_EQ(activity.Call("getApplicationContext", 1).exception().class_name,
            "java.lang.NoSuchMethodError");

  JavaRegistry::Reset();
  EXPECT_FALSE(JavaRegistry::Has(kBridge));
  EXPECT_TRUE(JavaRegistry::Has(JavaHostActivity::kClassName));
  EXPECT_EQ(JavaCallLog::Size(), 0u);
  EXPECT_FALSE(JavaHostActivity::ApplicationContext().IsNull());
}

}  // namespace
