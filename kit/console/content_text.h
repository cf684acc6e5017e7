#pragma once
// A console list tab ("Logs", "Versions", "SDK Debugging Logs"): rows of
// text, newest at the bottom, at most `rows_limit` of them while shown.
// The service-log list drains the service log queue. The pause, clear, save
// and copy controls are wired at authoring time. Main thread.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/scene/prefab.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "kit/console/debug_log.h"
#include "kit/console/scoped_connection.h"
#include "kit/foundation/file/file_task_code.h"

namespace WimoWORKS {

class Console;
class ConsoleButton;
class LogEntry;

class ContentText : public engine::Component {
 public:
  // Authoring time.
  engine::Ref<engine::RectTransform> transform_content_list;
  std::shared_ptr<engine::Prefab> row_template;  // a LogEntry row
  engine::Ref<engine::ScrollRect> scrollRect;
  engine::Ref<engine::RectTransform> rt;
  engine::Ref<engine::Text> stop_button_text;
  std::vector<engine::Color> log_colors;
  int rows_limit = 50;
  bool isSDKLogs = false;
  engine::Ref<engine::Button> pause_button;
  engine::Ref<engine::Button> clear_button;
  engine::Ref<engine::Button> save_button;
  engine::Ref<engine::Button> copy_button;
  // The argument of the save and copy controls: the service-log text or the
  // Logs text.
  bool buttons_service_logs = false;

  int shouldScrollDown = 0;
  std::optional<DebugLog> lastDebugLog;
  engine::Ref<LogEntry> lastLogEntry;

  // Adds a row; a service of 0 or more makes it a service log row.
  LogEntry* AddLog(const std::string& text, int color_index, int service);
  // Adds a message row, or counts a repeat of the previous message.
  void AddLog(const DebugLog& log);
  void FillLogs();
  void ChangePauseState();
  void ClearWarningIndicator();
  void SaveLogs(bool service_logs);
  void CopyLogs(bool service_logs);
  static std::string GetContentText(bool service_logs);
  std::string GetLogsText();
  void PrintLog(const std::string& text);
  // The name under the data folder that SaveLogs writes.
  static std::string LogFileName(bool service_logs);
  // The error logged when a save fails.
  static std::string SaveFailedText(const std::string& path, FileTaskCode code);
  int rowCount() const;

  static void Reset() { sb.clear(); }

  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void LateUpdate() override;
  void OnDestroy() override;
  const char* TypeName() const override { return "ContentText"; }

 private:
  static inline std::string sb;
  Console* Frame() const;
  void ScrollToBottom();
  ScopedConnection pause_click_, clear_click_, save_click_, copy_click_;
  bool scroll_pending_ = false;
  engine::Ref<ConsoleButton> consoleButton;
};

}  // namespace WimoWORKS
