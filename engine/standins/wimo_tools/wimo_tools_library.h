#pragma once
// Stand-in of the publisher's native tools library, registered with the Java
// bridge as "com.wimoworks.tools.vexa.VexaBridge" (static methods, reached
// through the instance that getInstance(activity) answers).
//
// It keeps a key-value store (the kit sends keys and values encrypted and
// they are kept as sent) in STORE_FILE of the app's data folder, a cross-app
// install tracker store (JSON records) in TRACKER_FILE of a shared folder,
// answers the device language, memory figures, package data and installed
// apps from its options, and sends the device app-set id, the install
// referrer and the answers to asynchronous storage requests as event
// messages to the listener given by setEventDispatcherListener, from a thread
// of its own, `answer_delay_seconds` of the engine clock after the request.
//
// Modes for tests: Absent (the class is not registered), FailingInit ("init"
// throws), NeverAnswering (no event message is ever sent), MalformedRecords
// (tracker answers carry broken records in front of the real ones).
// Thread-safe.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/java/java_object.h"

namespace engine::standins {

class WimoToolsLibrary {
 public:
  static constexpr const char* BRIDGE_CLASS = "com.wimoworks.tools.vexa.VexaBridge";
  static constexpr const char* STORE_FILE = "vexa_tools_store.json";
  static constexpr const char* TRACKER_FILE = "vexa_install_trackers.json";

  enum class Mode { Normal, Absent, FailingInit, NeverAnswering, MalformedRecords };

  struct Options {
    Mode mode = Mode::Normal;
    std::string device_language = "en-US";
    int32_t used_memory_mb = 212;
    int32_t total_memory_mb = 3712;
    std::string app_set_id = "5f0c6d1e-2b7a-4c39-9e84-a1d3f6b2c705";
    std::string install_referrer = "utm_source=google-play&utm_medium=organic";
    std::string installed_apps;
    std::string shared_prefs_value;
    // Texts containsDataInPackage answers true for.
    std::vector<std::string> package_data;
    // Engine-clock seconds between a request and its answer.
    double answer_delay_seconds = 0.1;
    // "" = the application's persistent data folder when first needed.
    std::string data_folder;
    // The folder the publisher's apps share; "" = the data folder.
    std::string tracker_folder;
  };

  // Registers the class with these options (nothing for Absent) and makes it
  // the current library, replacing an earlier one.
  static std::shared_ptr<WimoToolsLibrary> Register(Options options);
  static std::shared_ptr<WimoToolsLibrary> Register();
  static std::shared_ptr<WimoToolsLibrary> Current();
  // Removes the class and stops the current library's thread.
  static void Unregister();

  explicit WimoToolsLibrary(Options options);
  ~WimoToolsLibrary();
  WimoToolsLibrary(const WimoToolsLibrary&) = delete;
  WimoToolsLibrary& operator=(const WimoToolsLibrary&) = delete;

  const Options& options() const { return options_; }

  // What the kit has set.
  bool initialized() const;
  int32_t watchdogTimeout() const;  // 0 until initAnrWatchdog
  bool debugMode() const;
  std::string eventObjectName() const;
  std::string productionAppId() const;
  std::string platformName() const;
  bool hasListener() const;

  // The stored pairs as the kit sent them (encrypted key to encrypted value).
  std::map<std::string, std::string> StoredValues() const;
  // The tracker records kept, as JSON texts.
  std::vector<std::string> TrackerRecords() const;
  // Saves a record as another app of the publisher would; false when the
  // text is not JSON.
  bool AddTrackerRecord(const std::string& json);

  // Sends an event message {"key", "value"} after the answer delay.
  void SendEvent(const std::string& key, const std::optional<std::string>& value);
  // The watchdog's notice, as the event "receivedANR".
  void RaiseAnr(const std::string& notice);

  // Messages queued and not yet sent.
  size_t QueuedMessageCount() const;
  // Messages sent to the listener so far.
  size_t SentMessageCount() const;
  // Blocks until every message that is due by now on the engine clock has
  // been handed to the listener (the thread sends in request order).
  void WaitForDueMessages();

 private:
  void RegisterClass(const std::shared_ptr<WimoToolsLibrary>& self);
  void Queue(std::string message);
  void Run();
  void LoadLocked();
  void SaveStoreLocked();
  void SaveTrackersLocked();
  std::string FolderLocked() const;
  std::string TrackerFolderLocked() const;
  std::string TrackersByTargetLocked(const std::string& target) const;

  struct Pending {
    double due;
    std::string message;
  };

  Options options_;
  mutable std::mutex mu_;
  std::condition_variable cv_;
  std::condition_variable sent_cv_;
  std::deque<Pending> queue_;
  bool sending_ = false;
  size_t sent_ = 0;
  bool stop_ = false;
  bool loaded_ = false;
  std::string folder_;
  std::map<std::string, std::string> store_;
  std::vector<std::string> trackers_;
  JavaObject instance_;
  JavaObject listener_;
  bool initialized_ = false;
  int32_t watchdog_timeout_ = 0;
  bool debug_mode_ = false;
  std::string event_object_name_;
  std::string production_app_id_;
  std::string platform_name_;
  std::thread thread_;
};

}  // namespace engine::standins
