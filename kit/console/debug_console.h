#pragma once
// The hidden developer console. Seven taps on its action area reveal a text
// field; the access code opens the console, whose frame holds the default
// tabs and those of other packages. Every engine log line is captured from
// start-up on: queued while the console is closed, handed to the frame
// while it is open. Main thread.

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/static_reset.h"
#include "engine/scene/prefab.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "kit/console/debug_console_command.h"
#include "kit/console/debug_log.h"
#include "kit/console/scoped_connection.h"
#include "kit/foundation/versions/package_version.h"

namespace WimoWORKS {

class Console;
class Input;

class DebugConsole : public engine::Component {
 public:
  static constexpr const char* KEY_SAVED_STATE = "debug_console_enabled";
  static constexpr int CLICK_THRESHOLD = 7;
  static constexpr double INPUT_ACTIVATION_LIMIT = 15;
  static constexpr size_t HASH_KEYS_LIMIT = 5;
  // The newest lines kept while the console is closed.
  static constexpr size_t LOGS_QUEUE_LIMIT = 10000;
  // The built-in access-code digest (a build setting).
  static const char* const KEY;

  // The kind of content a default tab carries.
  enum class ContentKind {
    Ads,
    Versions,
    Logs,
    Stats,
    SDKDebugging,
    SDKDebuggingLogs,
    IntegrationTests,
    SavedData,
    General,
    AB
  };
  struct DefaultTab {
    const char* name;
    std::shared_ptr<engine::Prefab> DebugConsole::*tab_template;
    ContentKind kind;
    const char* content_type;  // the registered name of the content component
  };
  static const std::vector<DefaultTab>& DefaultTabs();

  static inline engine::Ref<DebugConsole> instance;
  static inline engine::Event<> OnShow;
  static inline engine::Event<> OnHide;
  static inline bool console_open = false;
  static inline std::vector<std::string> hashKeys{KEY};
  static inline std::deque<DebugLog> logsQueue;
  // Lines dropped from the full queue.
  static inline size_t logsDropped = 0;
  // The version blocks handed in, one per provider.
  static inline std::vector<std::string> sdk_versions;
  // Writes the last-ad text into the Ads tab, when that tab has content.
  static inline std::function<void(const std::string&)> lastAdInfoWriter;

  // Authoring time.
  engine::Ref<Console> console;
  engine::Ref<Input> input;
  engine::Ref<engine::InputField> input_field;
  engine::Ref<engine::SceneObject> consoleContainer;
  engine::Ref<engine::Text> txtGameInfo;
  std::shared_ptr<engine::Prefab> tab_ads, tab_versions, tab_logs, tab_stats, tab_sdk_debugging,
      tab_sdk_debugging_logs, tab_integration_tests, tab_saved_data, tab_general, tab_ab;

  std::vector<DebugConsoleCommand> command_list;
  std::vector<DebugConsoleCommand> locked_command_list;
  bool input_active = false;
  double input_timeout = 0;
  std::string application_text;

  // Static operations on `instance`; without one they do nothing.
  static engine::SceneObject* AddTab(const std::string& name,
                                     const std::shared_ptr<engine::Prefab>& tab_template);
  static void RemoveTab(const std::string& name);
  static void AddCommand(const std::string& name, const std::string& description,
                         DebugConsoleCommand::CommandCallback callback,
                         bool enable_on_locked_console);
  static void AddSDKVersion(const std::vector<PackageVersion>* versions);
  static void AddHashKey(const std::string& digest);
  static void UpdateLastAdInfo(const std::string& ad_network, const std::string& ad_type,
                               bool reward_given);
  // Subscribes HandleLogs to the engine's log (once).
  static void RegisterLogs();
  static void HandleLogs(const std::string& log, const std::string& stack_trace,
                         engine::LogType type);
  // Lower-case hex SHA-512 of the UTF-8 bytes.
  static std::string ComputeHash(const std::string& data);
  // Forgets the console, the log subscription and every class-wide value.
  static void Reset();
  static inline const bool reset_registered_ = engine::RegisterStaticReset(&Reset);

  void Show();
  void Close(const std::string& command = "");
  void TryShow();
  void ShowUnlockField();
  void OnInputFieldChange(const std::string& text);
  void ListAllCommands(const std::string& text = "");
  void UpdateGameInfo();
  bool console_active() const { return console_open; }
  const std::string& gameInfoText() const { return sb_; }

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  const char* TypeName() const override { return "DebugConsole"; }

 private:
  static void Upsert(std::vector<DebugConsoleCommand>& list, DebugConsoleCommand command);
  static const DebugConsoleCommand* Find(const std::vector<DebugConsoleCommand>& list,
                                         const std::string& word);
  void CreateDefaultTabs();
  bool IsInstance() const { return instance.get() == this; }
  static inline ScopedConnection log_subscription_;
  std::string sb_;
  ScopedConnection end_edit_;
};

}  // namespace WimoWORKS
