/*
 * Shows log lines as rows in a scrolling list. Engine messages arrive through AddLog(const
 * DebugLog&), which folds repeats, while a list with isSDKLogs set drains the shared SDK queue in
 * FillLogs; both make their rows in the three-argument AddLog. Update drops the oldest rows,
 * drains the queue and scrolls, and LateUpdate catches rows added after it. The save and copy
 * buttons collect text from the class-wide LogEntry list, not from this list's children.
 */
#include "kit/console/content_text.h"

#include "engine/core/application.h"
#include "engine/core/file_util.h"
#include "engine/scene/instantiate.h"
#include "engine/ui/clipboard.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/vertical_layout_group.h"
#include "kit/console/console.h"
#include "kit/console/debug_console.h"
#include "kit/console/log_entry.h"
#include "kit/console/sdk_debugging_log_entry.h"
#include "kit/foundation/app_config/app_config.h"
#include "kit/foundation/file/file_wrapper.h"
#include "kit/foundation/kit_services.h"
#include "kit/foundation/diagnostics/sdk_log_queue.h"
#include "kit/foundation/wimo_logger.h"

namespace WimoWORKS {

using Logging::WimoLogger;

void ContentText::Awake() {
  pause_click_ = ScopedConnection::To(pause_button.get(), &engine::Button::onClick,
                                      [this] { ChangePauseState(); });
  clear_click_ = ScopedConnection::To(clear_button.get(), &engine::Button::onClick,
                                      [this] { ClearWarningIndicator(); });
  save_click_ = ScopedConnection::To(save_button.get(), &engine::Button::onClick,
                                     [this] { SaveLogs(buttons_service_logs); });
  copy_click_ = ScopedConnection::To(copy_button.get(), &engine::Button::onClick,
                                     [this] { CopyLogs(buttons_service_logs); });
}

// The click handlers capture this, so they must be disconnected before the component goes away.
void ContentText::OnDestroy() {
  pause_click_.Reset();
  clear_click_.Reset();
  save_click_.Reset();
  copy_click_.Reset();
}

// The nearest Console among the parents wins; the debug console's frame is the fallback. Callers
// must handle null.
Console* ContentText::Frame() const {
  if (Console* c = GetComponentInParent<Console>(true)) return c;
  if (DebugConsole* d = DebugConsole::instance.get()) return d->console.get();
  return nullptr;
}

int ContentText::rowCount() const {
  return transform_content_list ? transform_content_list->transform()->childCount() : 0;
}

void ContentText::ScrollToBottom() {
  if (engine::RectTransform* list = transform_content_list.get()) {
    // The rows are placed and the content resized first, because position 0 (the bottom) depends
    // on the content's height.
    if (auto* group = list->GetComponent<engine::VerticalLayoutGroup>()) group->SetLayout();
    if (auto* fitter = list->GetComponent<engine::ContentSizeFitter>()) fitter->SetLayout();
  }
  if (scrollRect) scrollRect->SetVerticalNormalizedPosition(0);
}

LogEntry* ContentText::AddLog(const std::string& value, int color_index, int service) {
  if (!row_template || !transform_content_list) return nullptr;
  engine::SceneObject* row =
      engine::Instantiate(*row_template, transform_content_list->transform());
  LogEntry* entry = row ? row->GetComponent<LogEntry>() : nullptr;
  // A template without a LogEntry yields null, and the row just made is removed so that no blank
  // one stays.
  if (!entry) {
    if (row) engine::DestroyImmediate(row);
    return nullptr;
  }
  // is_debug_log marks service rows; GetContentText separates the two kinds by it. A service of -1
  // leaves the row an ordinary message.
  if (service >= 0) {
    row->AddComponent<SDKDebuggingLogEntry>()->Init(static_cast<SDKDebug::ServiceName>(service));
    entry->is_debug_log = true;
  }
  engine::Color color = engine::Color::white();
  if (color_index >= 0 && size_t(color_index) < log_colors.size()) color = log_colors[color_index];
  entry->Init(value, color);
  if (scrollRect && rt) {
    // Follows new rows only if the view is near the bottom: with a height of 400 the threshold is
    // 0.1, so position 0.05 scrolls and 0.5 stays put. A height of 0 is skipped, as it would
    // divide by zero.
    const float height = rt->rect().height;
    if (height > 0 && scrollRect->verticalNormalizedPosition() <= 40 / height) {
      // Laid out and scrolled once before the frame is drawn, not once per row:
      // a burst of rows would lay the whole list out again for each.
      scroll_pending_ = true;
      shouldScrollDown = 3;
    }
  }
  return entry;
}

void ContentText::AddLog(const DebugLog& log) {
  sb.clear();
  sb += log.logString;
  sb += '\n';
  sb += log.stackTrace;
  sb += log.sceneName;
  sb += '\n';
  DebugLog::AppendTime(sb, log.time);
  sb += '\n';
  // Only message and stack trace are compared, so a repeat from another scene or time raises the
  // counter, and the row's text takes the newer scene and time.
  if (lastDebugLog && lastLogEntry && lastDebugLog->logString == log.logString &&
      lastDebugLog->stackTrace == log.stackTrace) {
    lastLogEntry->IncreaseCounter();
    lastLogEntry->UpdateText(sb);
    return;
  }
  // The log type doubles as the index into log_colors, so that list must follow the order of
  // engine::LogType.
  lastLogEntry = AddLog(sb, static_cast<int>(log.type), -1);
  lastDebugLog = log;
}

void ContentText::FillLogs() {
  if (!isSDKLogs) return;
  SDKLogQueue& queue = SDKDebug::logQueue;
  while (!queue.empty()) {
    // line refers into the queue, so everything needed from it is copied out before PopBack.
    const SDKLog& line = queue.Back();
    std::string value = line.Message();
    value += '\n';
    value += line.DateText();
    value += '\n';
    const int service = static_cast<int>(line.service_name);
    queue.PopBack();
    AddLog(value, 0, service);
  }
}

void ContentText::OnEnable() {
  FillLogs();
  scroll_pending_ = false;
  ScrollToBottom();
  shouldScrollDown = 3;
  if (scrollRect) scrollRect->SetHorizontalNormalizedPosition(0);
}

void ContentText::Update() {
  if (transform_content_list) {
    engine::Transform* list = transform_content_list->transform();
    // DestroyImmediate lowers childCount at once, which the loop needs to end. With 53 rows and a
    // limit of 50 the three oldest go; a negative limit turns trimming off.
    while (list->childCount() > rows_limit && rows_limit >= 0)
      engine::DestroyImmediate(list->GetChild(0)->gameObject());
  }
  FillLogs();
  while (shouldScrollDown > 0) {
    --shouldScrollDown;
    ScrollToBottom();
    scroll_pending_ = false;
  }
}

void ContentText::LateUpdate() {
  if (!scroll_pending_) return;
  scroll_pending_ = false;
  ScrollToBottom();
}

void ContentText::ChangePauseState() {
  Console* frame = Frame();
  if (!frame) return;
  frame->logsActive = !frame->logsActive;
  if (stop_button_text) stop_button_text->text = frame->logsActive ? "Pause Logs" : "Continue Logs";
}

void ContentText::ClearWarningIndicator() {
  if (!consoleButton)
    if (Console* frame = Frame()) consoleButton = frame->GetButtonForTab("Logs");
  if (consoleButton) consoleButton->SetWarningEnabled(false);
}

std::string ContentText::GetContentText(bool service_logs) {
  std::string out;
  for (LogEntry* e : LogEntry::instances) {
    if (!e->IsAlive() || e->is_debug_log != service_logs) continue;
    out += e->full_text;
    out += '\n';
  }
  return out;
}

std::string ContentText::GetLogsText() {
  if (AppConfig::settings) {
    const auto& s = *AppConfig::settings;
    auto flag = [](bool v) { return std::string(v ? "True" : "False"); };
    PrintLog("AppConfig.settings.ads_enabled: " + flag(s.ads_enabled));
    PrintLog("AppConfig.settings.rewarded_ads_enabled: " + flag(s.rewarded_ads_enabled));
    PrintLog("AppConfig.settings.interstitial_ads_enabled: " + flag(s.interstitial_ads_enabled));
  }
  // Without a state callback the ad state is reported as 0. These lines go to the frame before the
  // text is gathered, so rows it makes for them are included.
  const int state = KitServices::ad_services_state ? KitServices::ad_services_state() : 0;
  PrintLog("AdServices.state: " + std::to_string(state));
  return GetContentText(false);
}

void ContentText::PrintLog(const std::string& value) {
  if (Console* frame = Frame()) frame->HandleLog(DebugLog(value, "", engine::LogType::Log));
}

std::string ContentText::LogFileName(bool service_logs) {
  const auto now = engine::Time::LocalNow();
  // Characters 11 to 15 of the time text. At 09:41 an app named com.example.game gets
  // _com.example.game_09:41_logs.txt; a second call within the minute gives the same name.
  std::string time = DebugLog::TimeText(now).substr(11, 5);  // "HH:mm"
  return "_" + engine::Application::identifier() + "_" + time +
         (service_logs ? "_sdk_logs" : "_logs") + ".txt";
}

std::string ContentText::SaveFailedText(const std::string& path, FileTaskCode code) {
  const char* name = code == FileTaskCode::FileNotFound   ? "FileNotFound"
                     : code == FileTaskCode::Error        ? "Error"
                     : code == FileTaskCode::NotCompleted ? "NotCompleted"
                                                          : "Success";
  return "Logs could not be saved in: " + path + " (FileTaskCode " + name + ")";
}

void ContentText::SaveLogs(bool service_logs) {
  const std::string value = service_logs ? GetContentText(true) : GetLogsText();
  const std::string path =
      engine::files::Join(engine::Application::persistentDataPath(), LogFileName(service_logs));
  // The callback captures only the path, by value, since it may run after this tab is gone.
  FileWrapper::WriteFileAsync(path, value, [path](FileTaskCode code) {
    if (code == FileTaskCode::Success)
      WimoLogger::Log("Logs were saved in: " + path);
    else
      WimoLogger::LogError(SaveFailedText(path, code));
  });
}

void ContentText::CopyLogs(bool service_logs) {
  // The text is taken before the confirmation is logged, so it does not contain that line.
  engine::Clipboard::SetText(service_logs ? GetContentText(true) : GetLogsText());
  WimoLogger::Log("Logs were coppied");
}

}  // namespace WimoWORKS
