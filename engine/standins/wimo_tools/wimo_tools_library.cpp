/*
 * Answers static Java bridge calls from one in-process object that holds a key-value store and
 * tracker records, both saved as JSON files, plus fixed option values. Register builds the object,
 * whose constructor starts the delivery thread, installs the class methods and swaps it into a
 * global slot. Answers sent as events pass from SendEvent through Queue to Run, which calls the
 * listener with mu_ released. Methods ending in Locked expect the caller to hold mu_. That mutex
 * is not recursive, so SendEvent, Queue and AddTrackerRecord, which lock it themselves, must be
 * called without it.
 */
#include "engine/standins/wimo_tools/wimo_tools_library.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/core/application.h"
#include "engine/core/file_util.h"
#include "engine/core/time.h"
#include "engine/java/java_bridge.h"

namespace engine::standins {

namespace {

using Json = nlohmann::ordered_json;

// Guards the slot below. It is held just long enough to copy or swap the pointer, not while a
// library is being destroyed.
std::mutex g_current_mu;
std::shared_ptr<WimoToolsLibrary>& CurrentSlot() {
  // Never destroyed: the library's thread is stopped by the exit handler.
  static auto* slot = new std::shared_ptr<WimoToolsLibrary>();
  return *slot;
}

// The pointer is moved out under the lock but released after it, because `old` is declared outside
// the inner block. Dropping the last reference joins the library's thread, and a listener running
// there could call Current(), which would deadlock if g_current_mu were still held.
void StopCurrentAtExit() {
  std::shared_ptr<WimoToolsLibrary> old;
  {
    std::lock_guard<std::mutex> lock(g_current_mu);
    old = std::move(CurrentSlot());
  }
}

// Writes compact one-line JSON. The replace handler swaps invalid UTF-8 for the replacement
// character, where the default handler would throw on it.
std::string Dump(const Json& j) {
  return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// An absent value becomes JSON null, which stays distinct from an empty string:
// {"key":"k","value":null} against {"key":"k","value":""}.
std::string EventMessage(const std::string& key, const std::optional<std::string>& value) {
  Json j = Json::object();
  j["key"] = key;
  j["value"] = value ? Json(*value) : Json(nullptr);
  return Dump(j);
}

// The result travels as the "value" string of an event message, so the receiver has to parse JSON
// twice. A lookup of "k" that finds nothing gives {"operation":"get","key":"k","value":null}.
std::string AsyncAnswer(const char* operation, const std::string& key,
                        const std::optional<std::string>& value) {
  Json j = Json::object();
  j["operation"] = operation;
  j["key"] = key;
  j["value"] = value ? Json(*value) : Json(nullptr);
  return Dump(j);
}

JavaException IllegalArgument(const char* what) {
  return JavaException{"java.lang.IllegalArgumentException", what};
}

// The source bundle id of a stored record: the part of "source" before ';'.
std::string SourceBundleId(const Json& record) {
  // With "com.a;x" this yields "com.a". Without a ';' find returns npos and substr keeps the whole
  // text; a missing or non-string source yields "".
  auto it = record.find("source");
  if (it == record.end() || !it->is_string()) return "";
  std::string s = it->get<std::string>();
  return s.substr(0, s.find(';'));
}

// A missing member and one of another type both read as "", so malformed records can be compared
// without a type exception.
std::string StringMember(const Json& record, const char* name) {
  auto it = record.find(name);
  return it != record.end() && it->is_string() ? it->get<std::string>() : "";
}

}  // namespace

std::shared_ptr<WimoToolsLibrary> WimoToolsLibrary::Register() {
  return Register(Options{});
}

std::shared_ptr<WimoToolsLibrary> WimoToolsLibrary::Register(Options options) {
  // The exit handler is installed once per process, however often a library is registered.
  static std::once_flag exit_handler;
  std::call_once(exit_handler, [] {
    // The statics the library's thread uses must outlive the exit handler.
    JavaCallLog::Size();
    JavaRegistry::Has(BRIDGE_CLASS);
    std::atexit(StopCurrentAtExit);
  });
  // The delivery thread is already running when make_shared returns. Class registration has to
  // wait until here because its handlers need a weak pointer, which needs the finished shared_ptr.
  auto library = std::make_shared<WimoToolsLibrary>(std::move(options));
  // Absent actively removes the class, since an earlier library may have left it registered.
  if (library->options_.mode != Mode::Absent)
    library->RegisterClass(library);
  else
    JavaRegistry::Unregister(BRIDGE_CLASS);
  // Declared outside the lock's block so that the replaced library, if this was its last owner, is
  // destroyed and its thread joined after g_current_mu is free.
  std::shared_ptr<WimoToolsLibrary> old;
  {
    std::lock_guard<std::mutex> lock(g_current_mu);
    old = std::exchange(CurrentSlot(), library);
  }
  return library;
}

std::shared_ptr<WimoToolsLibrary> WimoToolsLibrary::Current() {
  std::lock_guard<std::mutex> lock(g_current_mu);
  return CurrentSlot();
}

// The class goes first, so that it is out of the registry before the library behind it is let go.
// Anyone still holding a shared_ptr keeps the library and its thread alive.
void WimoToolsLibrary::Unregister() {
  JavaRegistry::Unregister(BRIDGE_CLASS);
  StopCurrentAtExit();
}

// The thread starts in the body, when the mutex, the queue and the flags it uses have been
// constructed. It captures a bare `this`, which stays valid because the destructor joins it.
WimoToolsLibrary::WimoToolsLibrary(Options options) : options_(std::move(options)) {
  thread_ = std::thread([this] { Run(); });
}

// Messages still queued are dropped unsent, while one already being handed to the listener is
// finished first, because join waits for it. Setting stop_ under mu_ keeps Run from missing the
// wake-up between its check and its wait.
WimoToolsLibrary::~WimoToolsLibrary() {
  {
    std::lock_guard<std::mutex> lock(mu_);
    stop_ = true;
    queue_.clear();
  }
  cv_.notify_all();
  sent_cv_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void WimoToolsLibrary::RegisterClass(const std::shared_ptr<WimoToolsLibrary>& self) {
  // The class's methods hold the library weakly: a replaced library goes away.
  std::weak_ptr<WimoToolsLibrary> weak = self;
  // Adapts a function taking (library, arguments) to the bridge's handler form. The locked pointer
  // keeps the library alive until the call returns; once the library is gone the caller gets an
  // IllegalStateException.
  auto with = [weak](auto fn) {
    return [weak, fn](const JavaArgs& a) -> JavaResult {
      auto lib = weak.lock();
      if (!lib) return JavaException{"java.lang.IllegalStateException", "library unloaded"};
      return fn(*lib, a);
    };
  };
  using K = JavaKind;
  JavaClassDef def(BRIDGE_CLASS);
  // The instance is made on the first call and the same object is returned afterwards. If
  // construction throws, instance_ stays null and the next call tries again.
  def.Static("getInstance", {K::Object},
             with([](WimoToolsLibrary& l, const JavaArgs& a) -> JavaResult {
               if (a[0].IsNull()) return IllegalArgument("getInstance needs the activity");
               std::lock_guard<std::mutex> lock(l.mu_);
               if (l.instance_.IsNull()) {
                 JavaResult made = JavaObject::NewWithArgs(BRIDGE_CLASS, {});
                 if (made.threw()) return made;
                 l.instance_ = made.AsObject();
               }
               return l.instance_;
             }));
  def.Static("setEventObjectName", {K::String},
             with([](WimoToolsLibrary& l, const JavaArgs& a) -> JavaResult {
               std::lock_guard<std::mutex> lock(l.mu_);
               l.event_object_name_ = a[0].AsString();
               return {};
             }));
  def.Static("setEventDispatcherListener", {K::Object},
             with([](WimoToolsLibrary& l, const JavaArgs& a) -> JavaResult {
               std::lock_guard<std::mutex> lock(l.mu_);
               l.listener_ = a[0].AsObject();
               return {};
             }));
  // The failing mode is tested before the arguments and before any state changes, so initialized()
  // stays false and no file is read. A normal init loads the files, but the store methods also
  // load on demand and do not depend on it.
  def.Static(
      "init", {K::Object, K::Object},
      with([](WimoToolsLibrary& l, const JavaArgs& a) -> JavaResult {
        if (l.options_.mode == Mode::FailingInit)
          return JavaException{"java.lang.IllegalStateException", "native tools failed to start"};
        if (a[0].IsNull() || a[1].IsNull())
          return IllegalArgument("init needs the activity and context");
        std::lock_guard<std::mutex> lock(l.mu_);
        l.initialized_ = true;
        l.LoadLocked();
        return {};
      }));
  def.Static("initAnrWatchdog", {K::Int},
             with([](WimoToolsLibrary& l, const JavaArgs& a) -> JavaResult {
               std::lock_guard<std::mutex> lock(l.mu_);
               l.watchdog_timeout_ = a[0].AsInt();
               return {};
             }));
  def.Static("setDebugMode", {K::Bool},
             with([](WimoToolsLibrary& l, const JavaArgs& a) -> JavaResult {
               std::lock_guard<std::mutex> lock(l.mu_);
               l.debug_mode_ = a[0].AsBool();
               return {};
             }));
  def.Static("setProductionAppId", {K::String},
             with([](WimoToolsLibrary& l, const JavaArgs& a) -> JavaResult {
               std::lock_guard<std::mutex> lock(l.mu_);
               l.production_app_id_ = a[0].AsString();
               return {};
             }));
  def.Static("setPlatformName", {K::String},
             with([](WimoToolsLibrary& l, const JavaArgs& a) -> JavaResult {
               std::lock_guard<std::mutex> lock(l.mu_);
               l.platform_name_ = a[0].AsString();
               return {};
             }));
  // The whole store is written to disk before the call returns, so each set costs a file write.
  def.Static("setValue", {K::String, K::String},
             with([](WimoToolsLibrary& l, const JavaArgs& a) -> JavaResult {
               if (a[0].IsNull()) return IllegalArgument("setValue needs a key");
               std::lock_guard<std::mutex> lock(l.mu_);
               l.LoadLocked();
               l.store_[a[0].AsString()] = a[1].AsString();
               l.SaveStoreLocked();
               return {};
             }));
  // The default is passed back as it came, null included. A stored empty string counts as found
  // and wins over the default.
  def.Static("getValue", {K::String, K::String},
             with([](WimoToolsLibrary& l, const JavaArgs& a) -> JavaResult {
               std::lock_guard<std::mutex> lock(l.mu_);
               l.LoadLocked();
               auto it = l.store_.find(a[0].AsString());
               if (it == l.store_.end()) return a[1];
               return it->second;
             }));
  def.Static("removeValue", {K::String},
             with([](WimoToolsLibrary& l, const JavaArgs& a) -> JavaResult {
               std::lock_guard<std::mutex> lock(l.mu_);
               l.LoadLocked();
               // Removing an unknown key leaves the file untouched.
               if (l.store_.erase(a[0].AsString()) > 0) l.SaveStoreLocked();
               return {};
             }));
  // The value is looked up at the time of the request and only its delivery is delayed. If "k"
  // holds "1" and is set to "2" before the answer goes out, the answer still says "1".
  def.Static("getValueAsync", {K::String, K::String},
             with([](WimoToolsLibrary& l, const JavaArgs& a) -> JavaResult {
               std::optional<std::string> value;
               {
                 std::lock_guard<std::mutex> lock(l.mu_);
                 l.LoadLocked();
                 auto it = l.store_.find(a[0].AsString());
                 if (it != l.store_.end())
                   value = it->second;
                 else if (!a[1].IsNull())
                   value = a[1].AsString();
               }
               l.SendEvent("receivedAsyncValue", AsyncAnswer("get", a[0].AsString(), value));
               return {};
             }));
  // The store and its file are updated before the answer is queued, so a getValue right after this
  // call already sees the new value.
  def.Static("setValueAsync", {K::String, K::String},
             with([](WimoToolsLibrary& l, const JavaArgs& a) -> JavaResult {
               {
                 std::lock_guard<std::mutex> lock(l.mu_);
                 l.LoadLocked();
                 l.store_[a[0].AsString()] = a[1].AsString();
                 l.SaveStoreLocked();
               }
               l.SendEvent("receivedAsyncValue",
                           AsyncAnswer("set", a[0].AsString(), a[1].AsString()));
               return {};
             }));
  // An answer with a null value is sent even when the key was not there; just the file write
  // depends on a removal.
  def.Static("removeValueAsync", {K::String},
             with([](WimoToolsLibrary& l, const JavaArgs& a) -> JavaResult {
               {
                 std::lock_guard<std::mutex> lock(l.mu_);
                 l.LoadLocked();
                 if (l.store_.erase(a[0].AsString()) > 0) l.SaveStoreLocked();
               }
               l.SendEvent("receivedAsyncValue",
                           AsyncAnswer("remove", a[0].AsString(), std::nullopt));
               return {};
             }));
  // Compares whole entries, not substrings: with "abc" listed, "ab" answers false.
  def.Static("containsDataInPackage", {K::String},
             with([](WimoToolsLibrary& l, const JavaArgs& a) -> JavaResult {
               const auto& d = l.options_.package_data;
               return std::find(d.begin(), d.end(), a[0].AsString()) != d.end();
             }));
  // options_ is set in the constructor and not changed afterwards, so this and the following
  // option getters read it without mu_.
  def.Static("getDeviceLanguage", {}, with([](WimoToolsLibrary& l, const JavaArgs&) -> JavaResult {
               return l.options_.device_language;
             }));
  def.Static("requestDeviceId", {}, with([](WimoToolsLibrary& l, const JavaArgs&) -> JavaResult {
               l.SendEvent("receivedDeviceAppSetId", l.options_.app_set_id);
               return {};
             }));
  def.Static("requestInstallReferer", {},
             with([](WimoToolsLibrary& l, const JavaArgs&) -> JavaResult {
               l.SendEvent("receivedInstallReferer", l.options_.install_referrer);
               return {};
             }));
  def.Static("getInstalledAppsString", {},
             with([](WimoToolsLibrary& l, const JavaArgs&) -> JavaResult {
               return l.options_.installed_apps;
             }));
  def.Static("getCurrentlyUsedMemory", {},
             with([](WimoToolsLibrary& l, const JavaArgs&) -> JavaResult {
               return l.options_.used_memory_mb;
             }));
  def.Static("getTotalAvailableMemory", {},
             with([](WimoToolsLibrary& l, const JavaArgs&) -> JavaResult {
               return l.options_.total_memory_mb;
             }));
  def.Static("getSharedPrefsValue", {},
             with([](WimoToolsLibrary& l, const JavaArgs&) -> JavaResult {
               return l.options_.shared_prefs_value;
             }));
  def.Static("getInstallTrackerByTarget", {K::String},
             with([](WimoToolsLibrary& l, const JavaArgs& a) -> JavaResult {
               std::lock_guard<std::mutex> lock(l.mu_);
               l.LoadLocked();
               return l.TrackersByTargetLocked(a[0].AsString());
             }));
  // No lock is taken here because AddTrackerRecord locks mu_ itself.
  def.Static("saveInstallTrackerData", {K::String},
             with([](WimoToolsLibrary& l, const JavaArgs& a) -> JavaResult {
               if (!l.AddTrackerRecord(a[0].AsString()))
                 return IllegalArgument("the tracker record is not JSON");
               return {};
             }));
  // Builds a removal handler from a test on (record, first argument). Entries that are not JSON
  // objects are kept whatever the argument, and the file is rewritten only if something was
  // removed.
  auto remove_where = [with](auto match) {
    return with([match](WimoToolsLibrary& l, const JavaArgs& a) -> JavaResult {
      std::lock_guard<std::mutex> lock(l.mu_);
      l.LoadLocked();
      size_t before = l.trackers_.size();
      std::erase_if(l.trackers_, [&](const std::string& text) {
        Json record = Json::parse(text, nullptr, false);
        return record.is_object() && match(record, a[0]);
      });
      if (l.trackers_.size() != before) l.SaveTrackersLocked();
      return {};
    });
  };
  def.Static("removeInstallTrackerByTarget", {K::String},
             remove_where([](const Json& r, const JavaValue& v) {
               return StringMember(r, "target") == v.AsString();
             }));
  // A record with source "com.a;7" is removed by "com.a;7" and by "com.a", but not by "7".
  def.Static("removeInstallTrackerBySource", {K::String},
             remove_where([](const Json& r, const JavaValue& v) {
               return StringMember(r, "source") == v.AsString() ||
                      SourceBundleId(r) == v.AsString();
             }));
  // The bound is exclusive: with 1000, a timestamp of 999 is removed and 1000 stays. Records whose
  // timestamp is missing or not an integer are kept.
  def.Static("removeInstallTrackerOlderThan", {K::Long},
             remove_where([](const Json& r, const JavaValue& v) {
               auto it = r.find("timestamp");
               return it != r.end() && it->is_number_integer() && it->get<int64_t>() < v.AsLong();
             }));
  JavaRegistry::Register(std::move(def));
}

bool WimoToolsLibrary::initialized() const {
  std::lock_guard<std::mutex> lock(mu_);
  return initialized_;
}
int32_t WimoToolsLibrary::watchdogTimeout() const {
  std::lock_guard<std::mutex> lock(mu_);
  return watchdog_timeout_;
}
bool WimoToolsLibrary::debugMode() const {
  std::lock_guard<std::mutex> lock(mu_);
  return debug_mode_;
}
std::string WimoToolsLibrary::eventObjectName() const {
  std::lock_guard<std::mutex> lock(mu_);
  return event_object_name_;
}
std::string WimoToolsLibrary::productionAppId() const {
  std::lock_guard<std::mutex> lock(mu_);
  return production_app_id_;
}
std::string WimoToolsLibrary::platformName() const {
  std::lock_guard<std::mutex> lock(mu_);
  return platform_name_;
}
bool WimoToolsLibrary::hasListener() const {
  std::lock_guard<std::mutex> lock(mu_);
  return !listener_.IsNull();
}

// Reading may be the first use of the store, so the const is cast away to let LoadLocked fill it.
// The caller gets a copy that later calls do not change.
std::map<std::string, std::string> WimoToolsLibrary::StoredValues() const {
  std::lock_guard<std::mutex> lock(mu_);
  const_cast<WimoToolsLibrary*>(this)->LoadLocked();
  return store_;
}

std::vector<std::string> WimoToolsLibrary::TrackerRecords() const {
  std::lock_guard<std::mutex> lock(mu_);
  const_cast<WimoToolsLibrary*>(this)->LoadLocked();
  return trackers_;
}

// With exceptions turned off, bad text parses to a discarded value and nothing is stored. Any
// valid JSON is accepted, even a bare number, though non-objects are passed over in target
// lookups. The text is written out again, so its spacing is normalised.
bool WimoToolsLibrary::AddTrackerRecord(const std::string& json) {
  Json record = Json::parse(json, nullptr, false);
  if (record.is_discarded()) return false;
  std::lock_guard<std::mutex> lock(mu_);
  LoadLocked();
  trackers_.push_back(Dump(record));
  SaveTrackersLocked();
  return true;
}

// Answers a JSON array in the order the records were saved, or "[]" when none match.
// MalformedRecords puts a bare string and an object with wrongly typed members first; that object
// carries the requested target, so a filter on target alone lets it through.
std::string WimoToolsLibrary::TrackersByTargetLocked(const std::string& target) const {
  Json list = Json::array();
  if (options_.mode == Mode::MalformedRecords) {
    list.push_back("not a record");
    list.push_back(Json{{"source", 7}, {"target", target}, {"timestamp", "yesterday"}});
  }
  for (const std::string& text : trackers_) {
    Json record = Json::parse(text, nullptr, false);
    if (!record.is_discarded() && record.is_object() && StringMember(record, "target") == target)
      list.push_back(std::move(record));
  }
  return Dump(list);
}

void WimoToolsLibrary::SendEvent(const std::string& key, const std::optional<std::string>& value) {
  Queue(EventMessage(key, value));
}

void WimoToolsLibrary::RaiseAnr(const std::string& notice) {
  SendEvent("receivedANR", notice);
}

void WimoToolsLibrary::Queue(std::string message) {
  // Dropped before queueing, so the message counts stay 0 and WaitForDueMessages has nothing to
  // wait for.
  if (options_.mode == Mode::NeverAnswering) return;
  double due = Time::clock().MonotonicSeconds() + options_.answer_delay_seconds;
  {
    std::lock_guard<std::mutex> lock(mu_);
    if (stop_) return;
    // Messages go out in request order; a later one never overtakes.
    if (!queue_.empty()) due = std::max(due, queue_.back().due);
    queue_.push_back({due, std::move(message)});
  }
  cv_.notify_all();
}

size_t WimoToolsLibrary::QueuedMessageCount() const {
  std::lock_guard<std::mutex> lock(mu_);
  // A message being delivered has left the queue but is not yet counted as sent, so it is added
  // here.
  return queue_.size() + (sending_ ? 1 : 0);
}

size_t WimoToolsLibrary::SentMessageCount() const {
  std::lock_guard<std::mutex> lock(mu_);
  return sent_;
}

// The time is read once on entry, so messages falling due during the wait do not prolong it; one
// due exactly now is waited for. Do not call this from the listener's sendToVexa, since sending_
// stays true until that call returns.
void WimoToolsLibrary::WaitForDueMessages() {
  double now = Time::clock().MonotonicSeconds();
  std::unique_lock<std::mutex> lock(mu_);
  cv_.notify_all();
  sent_cv_.wait(
      lock, [&] { return stop_ || (!sending_ && (queue_.empty() || queue_.front().due > now)); });
}

// Holds mu_ throughout except while waiting and during the listener call. Each wake-up goes back
// to the top of the loop, so spurious ones do no harm and stop_ is checked again.
void WimoToolsLibrary::Run() {
  std::unique_lock<std::mutex> lock(mu_);
  while (!stop_) {
    if (queue_.empty()) {
      cv_.wait(lock);
      continue;
    }
    if (queue_.front().due > Time::clock().MonotonicSeconds()) {
      // The engine clock may be a manual one: look again shortly.
      cv_.wait_for(lock, std::chrono::milliseconds(1));
      continue;
    }
    Pending next = std::move(queue_.front());
    queue_.pop_front();
    // The listener is read at delivery, so one set after the request still receives the answer.
    // sending_ is raised before unlocking so that waiters do not take the emptied queue for
    // finished work.
    JavaObject listener = listener_;
    sending_ = true;
    // The listener may call back into bridge methods that lock mu_, so the lock must be released
    // here.
    lock.unlock();
    if (!listener.IsNull()) listener.Call("sendToVexa", next.message);
    lock.lock();
    sending_ = false;
    // Counts the message even if no listener was set, in which case it has been discarded.
    ++sent_;
    sent_cv_.notify_all();
  }
}

// Once LoadLocked has stored folder_, that choice holds for the library's lifetime, even if the
// application's path changes later.
std::string WimoToolsLibrary::FolderLocked() const {
  if (!folder_.empty()) return folder_;
  return options_.data_folder.empty() ? Application::persistentDataPath() : options_.data_folder;
}

std::string WimoToolsLibrary::TrackerFolderLocked() const {
  return options_.tracker_folder.empty() ? FolderLocked() : options_.tracker_folder;
}

// Reads both files once. loaded_ is set first, so a missing or unparsable file simply leaves its
// collection empty and is not tried again.
void WimoToolsLibrary::LoadLocked() {
  if (loaded_) return;
  loaded_ = true;
  folder_ = FolderLocked();
  if (auto text = files::ReadFile(files::Join(folder_, STORE_FILE))) {
    Json j = Json::parse(*text, nullptr, false);
    // Members that are not strings are skipped, so the next save leaves them out of the file.
    if (j.is_object())
      for (auto& [k, v] : j.items())
        if (v.is_string()) store_[k] = v.get<std::string>();
  }
  if (auto text = files::ReadFile(files::Join(TrackerFolderLocked(), TRACKER_FILE))) {
    Json j = Json::parse(*text, nullptr, false);
    if (j.is_array())
      for (auto& record : j) trackers_.push_back(Dump(record));
  }
}

// Writes to folder_ directly, so LoadLocked must have run first; otherwise the path would be empty
// and values already on disk would be overwritten.
void WimoToolsLibrary::SaveStoreLocked() {
  Json j = Json::object();
  for (auto& [k, v] : store_) j[k] = v;
  files::CreateDirectories(folder_);
  files::WriteFileAtomic(files::Join(folder_, STORE_FILE), Dump(j));
}

void WimoToolsLibrary::SaveTrackersLocked() {
  Json j = Json::array();
  // The kept texts were produced by Dump and parse again, so the file holds real JSON values
  // instead of quoted strings.
  for (const std::string& text : trackers_) j.push_back(Json::parse(text, nullptr, false));
  std::string folder = TrackerFolderLocked();
  files::CreateDirectories(folder);
  files::WriteFileAtomic(files::Join(folder, TRACKER_FILE), Dump(j));
}

}  // namespace engine::standins
