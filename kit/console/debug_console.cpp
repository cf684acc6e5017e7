/*
 * Captures engine log lines, guards the console behind a hashed code and runs typed commands.
 * HandleLogs queues lines while the console is closed; Show drains that queue into the frame. Taps
 * counted by ActionButton let TryShow reveal the field, whose text reaches OnInputFieldChange:
 * closed, it is matched against hashKeys and then the locked commands; open, against command_list.
 * Awake must build the tabs before Start adds commands and restores the saved state. The log
 * queue, the keys and console_open are class-wide, so they exist without an instance.
 */
#include "kit/console/debug_console.h"

#include <openssl/evp.h>

#include <algorithm>
#include <charconv>
#include <climits>

#include "console_settings.h"
#include "engine/core/time.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "kit/console/action_button.h"
#include "kit/console/console.h"
#include "kit/console/content_sdk_debugging.h"
#include "kit/console/content_text.h"
#include "kit/console/i_console_content.h"
#include "kit/console/input.h"
#include "kit/foundation/saved_data/saved_data.h"
#include "kit/foundation/versions/package_versions.h"
#include "kit/foundation/wimo_logger.h"

namespace WimoWORKS {

const char* const DebugConsole::KEY = console_settings::kKey;

// content_type must equal the component's TypeName, or FindContent returns null and the frame's
// field stays empty. Several rows share ContentText, so kind decides which field is set.
const std::vector<DebugConsole::DefaultTab>& DebugConsole::DefaultTabs() {
  static const std::vector<DefaultTab> tabs = {
      {"Ads", &DebugConsole::tab_ads, ContentKind::Ads, "ContentAds"},
      {"Versions", &DebugConsole::tab_versions, ContentKind::Versions, "ContentText"},
      {"Logs", &DebugConsole::tab_logs, ContentKind::Logs, "ContentText"},
      {"Stats", &DebugConsole::tab_stats, ContentKind::Stats, "ContentStats"},
      {"SDK Debugging", &DebugConsole::tab_sdk_debugging, ContentKind::SDKDebugging,
       "ContentSDKDebugging"},
      {"SDK Debugging Logs", &DebugConsole::tab_sdk_debugging_logs, ContentKind::SDKDebuggingLogs,
       "ContentText"},
      {"Integration tests", &DebugConsole::tab_integration_tests, ContentKind::IntegrationTests,
       "ContentIntegrationTest"},
      {"Saved Data", &DebugConsole::tab_saved_data, ContentKind::SavedData, "ContentSavedData"},
      {"General", &DebugConsole::tab_general, ContentKind::General, "ContentGeneral"},
      {"A/B", &DebugConsole::tab_ab, ContentKind::AB, "ContentAB"},
  };
  return tabs;
}

namespace {
// The first component of the tab (or below it) registered under `type`.
engine::Component* FindContent(engine::SceneObject* tab, const char* type) {
  if (!tab) return nullptr;
  // string_view compares the characters; two const char* would compare addresses.
  for (auto* c : tab->GetComponentsInChildren<engine::Component>(true))
    if (std::string_view(c->TypeName()) == type) return c;
  return nullptr;
}

void AppendLocalTime(std::string& out) {
  DebugLog::AppendTime(out, engine::Time::LocalNow());
}
}  // namespace

// Drops added keys and keeps the built-in one. RegisterLogs must run again before lines are
// captured.
void DebugConsole::Reset() {
  log_subscription_.Reset();
  instance.reset();
  OnShow.Clear();
  OnHide.Clear();
  console_open = false;
  hashKeys.assign(1, KEY);
  logsQueue.clear();
  logsDropped = 0;
  sdk_versions.clear();
  lastAdInfoWriter = nullptr;
}

// --- static operations ------------------------------------------------------

engine::SceneObject* DebugConsole::AddTab(const std::string& name,
                                          const std::shared_ptr<engine::Prefab>& tab_template) {
  DebugConsole* c = instance.get();
  if (!c || !c->console) return nullptr;
  return c->console->AddTab(name, tab_template);
}

void DebugConsole::RemoveTab(const std::string& name) {
  DebugConsole* c = instance.get();
  if (c && c->console) c->console->RemoveTab(name);
}

// A command with a known name is replaced in place, so it keeps its position in the help list.
void DebugConsole::Upsert(std::vector<DebugConsoleCommand>& list, DebugConsoleCommand command) {
  for (DebugConsoleCommand& c : list)
    if (c.command == command.command) {
      c = std::move(command);
      return;
    }
  list.push_back(std::move(command));
}

const DebugConsoleCommand* DebugConsole::Find(const std::vector<DebugConsoleCommand>& list,
                                              const std::string& word) {
  for (const DebugConsoleCommand& c : list)
    if (c.command == word) return &c;
  return nullptr;
}

void DebugConsole::AddCommand(const std::string& name, const std::string& description,
                              DebugConsoleCommand::CommandCallback callback,
                              bool enable_on_locked_console) {
  DebugConsole* c = instance.get();
  if (!c) return;
  // This list gets a copy of the callback, because the next line moves it away. A locked command
  // is entered in both lists and so works with the console open too.
  if (enable_on_locked_console) Upsert(c->locked_command_list, {name, description, callback});
  Upsert(c->command_list, {name, description, std::move(callback)});
}

void DebugConsole::AddSDKVersion(const std::vector<PackageVersion>* versions) {
  if (!versions) return;
  std::string block;
  for (const PackageVersion& v : *versions) block += v.ToString() + "\n";
  // Kept before the instance is looked up, so versions handed in without a console are not lost.
  sdk_versions.push_back(block);
  DebugConsole* c = instance.get();
  if (c && c->console) c->console->LogVersion(block);
}

void DebugConsole::AddHashKey(const std::string& digest) {
  // The built-in key counts, so four more fit. Each digest must be in the form ComputeHash
  // returns, 128 lower-case hex digits, or it never matches.
  if (hashKeys.size() >= HASH_KEYS_LIMIT) {
    Logging::WimoLogger::LogWarning("Can`t add more than 5 hashKeys");
    return;
  }
  hashKeys.push_back(digest);
}

void DebugConsole::UpdateLastAdInfo(const std::string& ad_network, const std::string& ad_type,
                                    bool reward_given) {
  DebugConsole* c = instance.get();
  if (!c) return;
  std::string& sb = c->sb_;
  sb.clear();
  sb += "Last completed ad info:\n";
  sb += "Ad network: " + ad_network + "\n";
  sb += "Ad type: " + ad_type + "\n";
  sb += std::string("Reward given: ") + (reward_given ? "True" : "False") + "\n";
  if (lastAdInfoWriter) lastAdInfoWriter(sb);
}

void DebugConsole::RegisterLogs() {
  if (log_subscription_.connected()) return;
  log_subscription_ = ScopedConnection::To(engine::Application::logMessageReceived, &HandleLogs);
}

void DebugConsole::HandleLogs(const std::string& log, const std::string& stack_trace,
                              engine::LogType type) {
  DebugConsole* c = instance.get();
  if (console_open && c && c->console) {
    c->console->HandleLog(DebugLog(log, stack_trace, type));
    return;
  }
  if (logsQueue.size() >= LOGS_QUEUE_LIMIT) {
    logsQueue.pop_front();
    ++logsDropped;
  }
  logsQueue.emplace_back(log, stack_trace, type);
}

std::string DebugConsole::ComputeHash(const std::string& data) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  // A failed digest gives an empty string.
  if (EVP_Digest(data.data(), data.size(), digest, &length, EVP_sha512(), nullptr) != 1) return {};
  static const char kHex[] = "0123456789abcdef";
  std::string out(size_t(length) * 2, '0');
  // High half first: byte 0xA7 becomes a7, and the 64 bytes of SHA-512 become 128 characters.
  for (unsigned int i = 0; i < length; ++i) {
    out[2 * i] = kHex[digest[i] >> 4];
    out[2 * i + 1] = kHex[digest[i] & 15];
  }
  return out;
}

// --- lifecycle --------------------------------------------------------------

void DebugConsole::Awake() {
  // The first console stays; a later one destroys only its component. The IsInstance checks in
  // Start, Update and OnDestroy keep it from touching shared state.
  if (instance && !IsInstance()) {
    engine::Destroy(this);
    return;
  }
  instance = this;
  sb_.reserve(256);
  CreateDefaultTabs();
  // Needs the fields CreateDefaultTabs has just set. dynamic_cast on null gives null, so missing
  // content is skipped.
  if (console)
    for (engine::Component* content : {console->content_general.get(), console->content_ads.get()})
      if (auto* c = dynamic_cast<IConsoleContent*>(content)) c->Init();
  if (console && console->content_sdk_debugging) console->content_sdk_debugging->Init();
  PackageVersions::Init();
}

void DebugConsole::CreateDefaultTabs() {
  Console* frame = console.get();
  if (!frame) return;
  for (const DefaultTab& t : DefaultTabs()) {
    engine::SceneObject* tab = frame->AddTab(t.name, this->*t.tab_template);
    engine::Component* content = FindContent(tab, t.content_type);
    switch (t.kind) {
      case ContentKind::Ads:
        frame->content_ads = content;
        break;
      case ContentKind::Versions:
        frame->content_versions = dynamic_cast<ContentText*>(content);
        break;
      case ContentKind::Logs:
        frame->content_logs = dynamic_cast<ContentText*>(content);
        break;
      case ContentKind::Stats:
        frame->content_stats = content;
        break;
      case ContentKind::SDKDebugging:
        frame->content_sdk_debugging = dynamic_cast<ContentSDKDebugging*>(content);
        break;
      case ContentKind::SDKDebuggingLogs:
        frame->content_sdk_debugging_logs = dynamic_cast<ContentText*>(content);
        break;
      case ContentKind::IntegrationTests:
        frame->content_integration_tests = content;
        break;
      case ContentKind::SavedData:
        frame->content_saved_data = content;
        break;
      case ContentKind::General:
        frame->content_general = content;
        break;
      case ContentKind::AB:
        frame->content_ab = content;
        break;
    }
  }
}

void DebugConsole::Start() {
  if (!IsInstance()) return;
  AddCommand(
      "close", "Closes console", [this](const std::string& t) { Close(t); }, false);
  AddCommand(
      "help", "List of all commands", [this](const std::string& t) { ListAllCommands(t); }, false);
  end_edit_ = ScopedConnection::To(input_field.get(), &engine::InputField::onEndEdit,
                                   [this](const std::string& t) { OnInputFieldChange(t); });
  // Show returns at once when console_open is true, so the flag is cleared before the saved state
  // is read. A saved 1 reopens the console without the code.
  console_open = false;
  input_active = false;
  input_timeout = 0;
  if (console) console->gameObject()->SetActive(false);
  if (input) input->SetActive(false);
  if (SavedData::GetInt(KEY_SAVED_STATE, 0) > 0) {
    Show();
    ShowUnlockField();
  }
}

void DebugConsole::Update() {
  if (!IsInstance()) return;
  if (console_open) UpdateGameInfo();
  TryShow();
  if (input_active && !console_open) {
    // Only the field on its own times out; an open console does not. The countdown starts at 15
    // seconds and typing does not extend it.
    input_timeout -= engine::Time::unscaledDeltaTime();
    if (input_timeout <= 0) Close();
  }
}

void DebugConsole::OnDestroy() {
  end_edit_.Reset();
  // Without the check, a duplicate's end would mark the live console as closed.
  if (IsInstance()) console_open = false;
}

// --- opening and closing ----------------------------------------------------

void DebugConsole::Show() {
  if (console_open) return;
  if (consoleContainer) consoleContainer->SetActive(true);
  // Set before the queue is drained: a line logged meanwhile then goes to the frame, if there is
  // one, instead of growing the queue being emptied.
  console_open = true;
  if (console) console->gameObject()->SetActive(true);
  SavedData::SetInt(KEY_SAVED_STATE, 1);
  OnShow.Invoke();
  // The Logs list keeps only its newest rows once it is shown, so the older
  // queued lines mark its button but get no row that would be cut at once.
  size_t rowless = 0;
  if (console && console->content_logs) {
    const size_t keep = size_t(std::max(0, console->content_logs->rows_limit));
    // With 120 queued lines and a limit of 50, rowless is 70: the first 70 are passed with false,
    // the last 50 with true.
    if (logsQueue.size() > keep) rowless = logsQueue.size() - keep;
  }
  while (!logsQueue.empty()) {
    DebugLog log = std::move(logsQueue.front());
    logsQueue.pop_front();
    if (console) console->HandleLog(log, rowless == 0);
    if (rowless > 0) --rowless;
  }
}

// Also hides the unlock field when the console never opened, and OnHide is raised then too.
// Clearing the tap count keeps leftover taps from bringing the field back; the saved 0 keeps the
// console closed at the next start.
void DebugConsole::Close(const std::string&) {
  ActionButton::ActionCounted = 0;
  input_active = false;
  console_open = false;
  if (consoleContainer) consoleContainer->SetActive(false);
  if (console) console->gameObject()->SetActive(false);
  if (input) input->SetActive(false);
  SavedData::SetInt(KEY_SAVED_STATE, 0);
  OnHide.Invoke();
}

void DebugConsole::TryShow() {
  if (input_active || ActionButton::ActionCounted < CLICK_THRESHOLD) return;
  ActionButton::ActionCounted = 0;
  if (input) input->SetActive(true);
  input_active = true;
  input_timeout = INPUT_ACTIVATION_LIMIT;
}

void DebugConsole::ShowUnlockField() {
  // input_active stays false here, so a field shown beside an open console is not subject to the
  // timeout in Update.
  if (!input_active && input) input->SetActive(true);
}

void DebugConsole::OnInputFieldChange(const std::string& text) {
  if (input_field) input_field->SetTextWithoutNotify("");
  const size_t blank = text.find(' ');
  const std::string word = blank == std::string::npos ? text : text.substr(0, blank);
  if (!console_open) {
    // The whole text is hashed, so a code may contain spaces; commands match only the word before
    // the first space, such as "help" in "help me".
    const std::string digest = ComputeHash(text);
    for (const std::string& key : hashKeys)
      if (digest == key) {
        Show();
        return;
      }
    if (const DebugConsoleCommand* c = Find(locked_command_list, word)) {
      // Copied because the callback may change the list c points into.
      auto callback = c->commandCallback;
      if (callback) callback(text);
      return;
    }
    // An entry that is neither code nor command hides the field, and the taps must be made again.
    Close();
    return;
  }
  // Empty text or a leading space gives an empty word and is ignored here, before the
  // unknown-command message.
  if (word.empty()) return;
  // The code itself is never echoed into the logs (saved log files would
  // carry it).
  const std::string digest = ComputeHash(text);
  for (const std::string& key : hashKeys)
    if (digest == key) return;
  const DebugConsoleCommand* c = Find(command_list, word);
  if (!c) {
    if (console && console->content_logs)
      console->content_logs->AddLog(
          "Command '" + word + "' not found, use 'help' to get all commands", 3, -1);
    return;
  }
  auto callback = c->commandCallback;  // the callback may replace the command
  if (callback) callback(text);
}

void DebugConsole::ListAllCommands(const std::string&) {
  std::string text = "List of all available commands:";
  // Locked commands appear too, since AddCommand enters them in both lists.
  for (const DebugConsoleCommand& c : command_list)
    text += "\n'" + c.command + "' - " + c.description;
  if (console && console->content_logs) console->content_logs->AddLog(text, 3, -1);
}

void DebugConsole::UpdateGameInfo() {
  if (application_text.empty())
    application_text = "Game ID: " + engine::Application::identifier() +
                       ", v:" + engine::Application::version() + "\n";
  sb_.clear();
  sb_ += application_text;
  sb_ += "Scene ID: ";
  sb_ += engine::SceneManager::GetActiveScene().name();
  sb_ += "\nCurrent time: ";
  AppendLocalTime(sb_);
  sb_ += "   FPS: ";
  // A zero frame time has no rate; a tiny one is capped.
  const double dt = engine::Time::unscaledDeltaTime();
  int fps = 0;
  // A frame of 0.016 s gives 62.5, cut to 62. The cap is tested before the cast because converting
  // a double beyond int's range is undefined.
  if (dt > 0) fps = 1.0 / dt >= double(INT_MAX) ? INT_MAX : int(1.0 / dt);
  // INT_MAX has ten digits, so 16 characters suffice; to_chars writes no terminator, hence the
  // append by range.
  char digits[16];
  auto r = std::to_chars(digits, digits + sizeof digits, fps);
  sb_.append(digits, r.ptr);
  if (txtGameInfo) txtGameInfo->text = sb_;
}

}  // namespace WimoWORKS
