/*
 * Carries the kit's tool requests to the Java library and turns what comes back into plain C++
 * values. Init obtains the activity, the context and the bridge instance; guarded operations then
 * go through Call, which folds an unreachable bridge and a Java exception into one empty optional,
 * so a wrapper only has to pick its fallback. Events travel the other way, from the library
 * through the listener to WimoTools::OnReceiveNativeEvent.
 */
#include "kit/foundation/tools/wimo_tools_android.h"

#include "engine/core/application.h"
#include "engine/java/java_bridge.h"
#include "kit/foundation/tools/utils.h"
#include "kit/foundation/tools/wimo_tools.h"
#include "kit/foundation/wimo_logger.h"

namespace WimoWORKS {

namespace {

using Logging::WimoLogger;

void LogFailure(const std::string& what, const engine::JavaResult& r) {
  WimoLogger::LogError("WimoToolsAndroid: " + what + " failed: " + r.exception().ToString());
}

// An empty optional and an answer of another kind both come out as nullopt, so AsString is reached
// only for a real string.
std::optional<std::string> Text(const std::optional<engine::JavaValue>& v) {
  if (!v || v->kind() != engine::JavaKind::String) return std::nullopt;
  return v->AsString();
}

}  // namespace

// The template body can stay in this source file because Call is private and used only here.
// Callers cannot tell a skipped call from a failed one by the result; only the failed one leaves a
// log line.
template <typename... A>
std::optional<engine::JavaValue> WimoToolsAndroid::Call(const char* method, A&&... args) {
  if (!Reachable()) return std::nullopt;
  engine::JavaResult r = nativeBridge.CallStatic(method, std::forward<A>(args)...);
  if (r.threw()) {
    LogFailure(std::string("\"") + method + "\"", r);
    return std::nullopt;
  }
  return r.value();
}

// Members are stored as they are reached, so a failure at getInstance leaves activity and context
// set but nativeBridge null. Reachable then stays false, and the next Init starts again from the
// activity.
bool WimoToolsAndroid::InitNativeBridge(const std::string& event_object_name) {
  if (engine::Application::isEditor()) return false;
  {
    engine::JavaClass host(Tools::Utils::VEXA_ACTIVITY_CLASS);
    engine::JavaResult a = host.GetStatic("currentActivity");
    if (a.threw()) {
      LogFailure("reading the current activity", a);
      return false;
    }
    activity = a.AsObject();
    if (activity.IsNull()) {
      WimoLogger::LogError("WimoToolsAndroid: there is no current activity");
      return false;
    }
    engine::JavaResult c = activity.Call("getApplicationContext");
    if (c.threw()) {
      LogFailure("\"getApplicationContext\"", c);
      return false;
    }
    context = c.AsObject();
  }
  engine::JavaClass bridge_class(Tools::Utils::ANDROID_NATIVE_BRIDGE_CLASS);
  engine::JavaResult b = bridge_class.CallStatic("getInstance", activity);
  // The exception test comes first, so AsObject is not asked of a result that threw.
  if (b.threw() || b.AsObject().IsNull()) {
    if (b.threw())
      LogFailure("reaching the native tools library (\"getInstance\")", b);
    else
      WimoLogger::LogError("WimoToolsAndroid: the native tools library gave no bridge instance");
    return false;
  }
  // Must be stored before the two calls below: Call tests Reachable and would skip them while
  // nativeBridge is null.
  nativeBridge = b.AsObject();
  Call("setEventObjectName", event_object_name);
  // The lambda captures nothing and looks the component up on each event, so an event without a
  // live WimoTools is dropped.
  listener = std::make_shared<Tools::IVexaListener>([](const std::string& data) {
    if (WimoTools* tools = WimoTools::instance.get()) tools->OnReceiveNativeEvent(data);
  });
  Call("setEventDispatcherListener", listener->object());
  return true;
}

// A repeated Init with a bridge in place keeps the old connection and ignores the new event object
// name, yet sends the two start-up calls again.
void WimoToolsAndroid::Init(const std::string& event_object_name) {
  if (nativeBridge.IsNull()) InitNativeBridge(event_object_name);
  if (!Reachable()) {
    WimoLogger::LogError(
        "WimoToolsAndroid: native start-up skipped: the native tools library is not reachable");
    return;
  }
  Call("init", activity, context);
  Call("initAnrWatchdog", WATCHDOG_TIMEOUT);
}

void WimoToolsAndroid::SetDebugMode(bool enabled) {
  Call("setDebugMode", enabled);
}

void WimoToolsAndroid::SetValue(const std::string& key, const std::string& value) {
  Call("setValue", key, value);
}

std::string WimoToolsAndroid::GetValue(const std::string& key, const std::string& default_value) {
  std::optional<std::string> v = Text(Call("getValue", key, default_value));
  // A stored empty text cannot be told from a missing one: with default "en", a stored "" answers
  // "en".
  if (!v || v->empty()) return default_value;
  return *v;
}

void WimoToolsAndroid::RemoveValue(const std::string& key) {
  Call("removeValue", key);
}

bool WimoToolsAndroid::ContainsDataInPackage(const std::string& data) {
  auto v = Call("containsDataInPackage", data);
  return v && v->AsBool();
}

// Goes around Call, whose guard would skip it before Init, and so does its own exception check and
// logging.
std::string WimoToolsAndroid::GetDeviceLanguage() {
  engine::JavaClass bridge_class(Tools::Utils::ANDROID_NATIVE_BRIDGE_CLASS);
  engine::JavaResult r = bridge_class.CallStatic("getDeviceLanguage");
  if (r.threw()) {
    LogFailure("\"getDeviceLanguage\"", r);
    return "";
  }
  return r.AsString();
}

void WimoToolsAndroid::RequestDeviceId() {
  Call("requestDeviceId");
}

void WimoToolsAndroid::RequestInstallReferer() {
  Call("requestInstallReferer");
}

void WimoToolsAndroid::SetProductionAppId(const std::string& production_app_id) {
  Call("setProductionAppId", production_app_id);
}

void WimoToolsAndroid::SetPlatformName(const std::string& platform_name) {
  Call("setPlatformName", platform_name);
}

void WimoToolsAndroid::GetValueAsync(const std::string& key, const std::string& default_value) {
  Call("getValueAsync", key, default_value);
}

void WimoToolsAndroid::SetValueAsync(const std::string& key, const std::string& value) {
  Call("setValueAsync", key, value);
}

void WimoToolsAndroid::RemoveValueAsync(const std::string& key) {
  Call("removeValueAsync", key);
}

std::optional<std::string> WimoToolsAndroid::GetSharedStoragePath() {
  return std::nullopt;
}

std::string WimoToolsAndroid::encryptAES256(const std::string&) {
  return "";
}

std::string WimoToolsAndroid::decryptAES256(const std::string&) {
  return "";
}

std::optional<std::string> WimoToolsAndroid::GetInstalledAppsString() {
  // Tested here as well as in Call so that a missing bridge answers "", while a Java exception or
  // a non-string answer gives nullopt.
  if (!Reachable()) return "";
  return Text(Call("getInstalledAppsString"));
}

int32_t WimoToolsAndroid::GetCurrentlyUsedMemory() {
  auto v = Call("getCurrentlyUsedMemory");
  // An answer of a kind other than Int gives -1 too; nothing is converted.
  return v && v->kind() == engine::JavaKind::Int ? v->AsInt() : -1;
}

int32_t WimoToolsAndroid::GetTotalAvailableMemory() {
  auto v = Call("getTotalAvailableMemory");
  return v && v->kind() == engine::JavaKind::Int ? v->AsInt() : -1;
}

std::optional<std::string> WimoToolsAndroid::GetSharedPrefsValue(const std::string&) {
  return Text(Call("getSharedPrefsValue"));
}

std::optional<std::string> WimoToolsAndroid::GetInstallTrackerByTarget(const std::string& target) {
  return Text(Call("getInstallTrackerByTarget", target));
}

void WimoToolsAndroid::SaveInstallTracker(const InstallTrackerData& data) {
  Call("saveInstallTrackerData", data.ToJson());
}

void WimoToolsAndroid::RemoveInstallTackerByTarget(const std::string& target) {
  Call("removeInstallTrackerByTarget", target);
}

void WimoToolsAndroid::RemoveInstallTackerBySource(const std::string& source) {
  Call("removeInstallTrackerBySource", source);
}

void WimoToolsAndroid::RemoveInstallTackerOlderThan(int64_t time) {
  Call("removeInstallTrackerOlderThan", time);
}

}  // namespace WimoWORKS
