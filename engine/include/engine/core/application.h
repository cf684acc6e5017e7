#pragma once
// The running application: identity, data folder, pause and quit, logging,
// deep links and start-up hooks.
//
// Logging may be called from any thread. `logMessageReceivedThreaded` is
// raised on the logging thread. `logMessageReceived` is always raised on the
// main thread: lines logged by other threads are queued and delivered at the
// start of the next frame, in the order they were logged, and always before a
// later main-thread line.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/event.h"

namespace engine {

enum class LogType { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };
const char* LogTypeName(LogType t);

enum class NetworkReachability { NotReachable = 0, ReachableViaCarrierDataNetwork = 1, ReachableViaLocalAreaNetwork = 2 };

enum class StartupStage { BeforeFirstScene = 0, AfterFirstSceneLoad = 1 };

// Sub-folder of the persistent data folder that holds the engine's own files,
// as a platform keeps its preferences apart from the app's files; code that
// walks the data folder can leave it out.
inline constexpr const char kEngineDataFolder[] = "engine_data";

class Application {
 public:
  static const std::string& platform() { return platform_; }
  static void SetPlatform(const std::string& p) { platform_ = p; }
  static const std::string& identifier() { return identifier_; }
  static void SetIdentifier(const std::string& id) { identifier_ = id; }
  static const std::string& version() { return version_; }
  static void SetVersion(const std::string& v) { version_ = v; }
  static const std::string& productName() { return product_name_; }
  static void SetProductName(const std::string& v) { product_name_ = v; }
  static const std::string& systemLanguage() { return system_language_; }
  static void SetSystemLanguage(const std::string& v) { system_language_ = v; }
  static bool isEditor() { return false; }
  static bool isMobilePlatform() { return platform_ == "Android" || platform_ == "IPhonePlayer"; }

  // The app's own files. The engine keeps its files (the stored settings) in
  // the sub-folder kEngineDataFolder of it, apart from the app's.
  static const std::string& persistentDataPath() { return persistent_data_path_; }
  static void SetPersistentDataPath(const std::string& p);

  static int targetFrameRate() { return target_frame_rate_; }
  static void SetTargetFrameRate(int fps) { target_frame_rate_ = fps; }

  static NetworkReachability internetReachability() { return reachability_; }
  static void SetInternetReachability(NetworkReachability r) { reachability_ = r; }

  // Asks the application to quit at the end of the current frame.
  static void Quit();
  static bool isQuitting() { return quit_requested_; }
  static bool isPaused() { return paused_; }
  // Pauses or resumes: raises OnApplicationPause on every component.
  static void SetPaused(bool paused);
  static bool isFocused() { return focused_; }

  // Opens a URL with the system (recorded; the window front end may show it).
  static void OpenURL(const std::string& url);
  static inline Event<const std::string&> urlOpened;

  // Deep links: the URL the app was launched with, and links arriving later.
  static const std::string& absoluteURL() { return absolute_url_; }
  static void SetLaunchURL(const std::string& url) { absolute_url_ = url; }
  static void RaiseDeepLink(const std::string& url);
  static inline Event<const std::string&> deepLinkActivated;

  // Logging events: (message, stack trace, type).
  static inline Event<const std::string&, const std::string&, LogType> logMessageReceived;
  static inline ThreadSafeEvent<const std::string&, const std::string&, LogType>
      logMessageReceivedThreaded;
  static void Log(LogType type, const std::string& message, const std::string& stack = "");
  // Delivers the lines queued by other threads; the world calls it each frame.
  static void DeliverQueuedLogs();
  // Echo every line to standard error (the executable turns it on).
  static void SetLogEcho(bool on) { log_echo_ = on; }

  // Start-up hooks run in registration order by the scene manager.
  static void AddStartupHook(StartupStage stage, std::string name, std::function<void()> fn);
  static void RunStartupHooks(StartupStage stage);
  static std::vector<std::string> StartupHookNames(StartupStage stage);

  // Back to the values at process start, the URL and deep-link handlers removed.
  static void Reset();

 private:
  static inline std::string platform_ = "Android";
  static inline std::string identifier_ = "com.wimo.demo";
  static inline std::string version_ = "1.0.0";
  static inline std::string product_name_ = "Wimo Demo";
  static inline std::string system_language_ = "English";
  static inline std::string persistent_data_path_;
  static inline std::string absolute_url_;
  static inline int target_frame_rate_ = -1;
  static inline NetworkReachability reachability_ = NetworkReachability::ReachableViaLocalAreaNetwork;
  static inline bool quit_requested_ = false;
  static inline bool paused_ = false;
  static inline bool focused_ = true;
  static inline bool log_echo_ = false;
};

// Shorthands for Application::Log.
namespace Debug {
inline void Log(const std::string& m) { Application::Log(LogType::Log, m); }
inline void LogWarning(const std::string& m) { Application::Log(LogType::Warning, m); }
inline void LogError(const std::string& m) { Application::Log(LogType::Error, m); }
inline void LogException(const std::string& m) { Application::Log(LogType::Exception, m); }
inline void LogAssert(const std::string& m) { Application::Log(LogType::Assert, m); }
}  // namespace Debug

}  // namespace engine
