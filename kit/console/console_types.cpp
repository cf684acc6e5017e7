/*
 * Lists the console's component types by name, together with the members that data can fill in.
 * RegisterConsoleTypes is the entry point and hands the saved-data tab's types to
 * RegisterSavedDataTypes on the same registry. Each field pairs a string with a member pointer.
 * The compiler checks the pointer but not the string, so a changed key must be changed in the data
 * as well. A new component or member that data should set needs its own entry here.
 */
#include "kit/console/console_types.h"

#include "engine/scene/field_table.h"
#include "kit/console/action_button.h"
#include "kit/console/canvas_helper.h"
#include "kit/console/confirmation_dialog_popup.h"
#include "kit/console/console.h"
#include "kit/console/console_button.h"
#include "kit/console/content_saved_data.h"
#include "kit/console/content_sdk_debugging.h"
#include "kit/console/content_text.h"
#include "kit/console/create_snapshot_popup.h"
#include "kit/console/custom_tabs_and_commands.h"
#include "kit/console/debug_console.h"
#include "kit/console/debug_console_spawner.h"
#include "kit/console/event_trigger.h"
#include "kit/console/input.h"
#include "kit/console/log_entry.h"
#include "kit/console/login_form.h"
#include "kit/console/saved_data_snapshot_entry.h"
#include "kit/console/sdk_debugging_entry.h"
#include "kit/console/sdk_debugging_log_entry.h"

namespace WimoWORKS {

using engine::FieldTable;

namespace {
// Covers the saved-data tab with its row, name dialog and login form. It is local to this file, as
// RegisterConsoleTypes is its one caller.
void RegisterSavedDataTypes(engine::ComponentRegistry& r) {
  // Lets data name the storage by text. It stands ahead of ContentSavedData, whose storage_type
  // member has this type. A new storage kind needs a pair here too.
  r.RegisterEnum<SnapshotStorageType>(
      {{"Local", SnapshotStorageType::Local}, {"Online", SnapshotStorageType::Online}});
  // The entries list and the connections have no keys because the tab builds them at run time.
  // storage_type decides how the tab starts: Online shows the login form and listens for server
  // failures, while Local asks for its list as soon as it is enabled. Without info_text messages
  // are dropped, and without entry_template or snapshots_group the list stays empty.
  r.Register<ContentSavedData>(
      "ContentSavedData",
      FieldTable<ContentSavedData>()
          .Field("storage_type", &ContentSavedData::storage_type)
          .Field("entry_template", &ContentSavedData::entry_template)
          .Field("popup", &ContentSavedData::popup)
          .Field("info_text", &ContentSavedData::info_text)
          .Field("snapshots_group", &ContentSavedData::snapshots_group)
          .Field("create_snapshot_popup", &ContentSavedData::create_snapshot_popup)
          .Field("sort_parameter_dropdown", &ContentSavedData::sort_parameter_dropdown)
          .Field("sort_order_dropdown", &ContentSavedData::sort_order_dropdown)
          .Field("refresh_entries_button", &ContentSavedData::refresh_entries_button)
          .Field("login_screen", &ContentSavedData::login_screen)
          .Field("reset_button", &ContentSavedData::reset_button)
          .Field("create_button", &ContentSavedData::create_button));
  // The row that ContentSavedData copies from its entry_template. The snapshot has no key, since
  // Fill passes one to each row through Init.
  r.Register<SavedDataSnapshotEntry>(
      "SavedDataSnapshotEntry",
      FieldTable<SavedDataSnapshotEntry>()
          .Field("label", &SavedDataSnapshotEntry::label)
          .Field("load_button", &SavedDataSnapshotEntry::load_button)
          .Field("delete_button", &SavedDataSnapshotEntry::delete_button));
  // Data supplies just the controls. ContentSavedData links to CanceledEvent and ConfirmedEvent in
  // code.
  r.Register<CreateSnapshotPopup>("CreateSnapshotPopup",
                                  FieldTable<CreateSnapshotPopup>()
                                      .Field("cancel_button", &CreateSnapshotPopup::cancel_button)
                                      .Field("confirm_button", &CreateSnapshotPopup::confirm_button)
                                      .Field("input_field", &CreateSnapshotPopup::input_field));
  // LoggedInEvent has no key either: ContentSavedData links to it in Awake, for an Online tab.
  r.Register<LoginForm>("LoginForm", FieldTable<LoginForm>()
                                         .Field("username_input", &LoginForm::username_input)
                                         .Field("password_input", &LoginForm::password_input)
                                         .Field("login_button", &LoginForm::login_button)
                                         .Field("info_message", &LoginForm::info_message));
}
}  // namespace

// Registers fifteen types here and four more, with one enum, through RegisterSavedDataTypes. Call
// it before loading a scene or prefab that names one of them.
void RegisterConsoleTypes(engine::ComponentRegistry& r) {
  // The ten tab_ keys have the same suffixes as the ten content_ members of Console, such as
  // tab_logs and content_logs. The tabs are chosen by data here, whereas the content_ members are
  // filled at run time and so are absent from Console's table.
  r.Register<DebugConsole>(
      "DebugConsole", FieldTable<DebugConsole>()
                          .Field("console", &DebugConsole::console)
                          .Field("input", &DebugConsole::input)
                          .Field("input_field", &DebugConsole::input_field)
                          .Field("consoleContainer", &DebugConsole::consoleContainer)
                          .Field("txtGameInfo", &DebugConsole::txtGameInfo)
                          .Field("tab_ads", &DebugConsole::tab_ads)
                          .Field("tab_versions", &DebugConsole::tab_versions)
                          .Field("tab_logs", &DebugConsole::tab_logs)
                          .Field("tab_stats", &DebugConsole::tab_stats)
                          .Field("tab_sdk_debugging", &DebugConsole::tab_sdk_debugging)
                          .Field("tab_sdk_debugging_logs", &DebugConsole::tab_sdk_debugging_logs)
                          .Field("tab_integration_tests", &DebugConsole::tab_integration_tests)
                          .Field("tab_saved_data", &DebugConsole::tab_saved_data)
                          .Field("tab_general", &DebugConsole::tab_general)
                          .Field("tab_ab", &DebugConsole::tab_ab));
  r.Register<DebugConsoleSpawner>(
      "DebugConsoleSpawner",
      FieldTable<DebugConsoleSpawner>()
          .Field("prefab", &DebugConsoleSpawner::prefab)
          .Field("dont_destroy_on_load", &DebugConsoleSpawner::dont_destroy_on_load));
  r.Register<ActionButton>("ActionButton", FieldTable<ActionButton>().Field(
                                               "rect_transform", &ActionButton::rect_transform));
  // Registered by name alone, as are EventTrigger and SDKDebuggingLogEntry: data can name the
  // component, but no member is offered to it. A member that later needs authoring must get a
  // field table.
  r.Register<Input>("Input");
  r.Register<CanvasHelper>("CanvasHelper", FieldTable<CanvasHelper>()
                                               .Field("safeAreaRect", &CanvasHelper::safeAreaRect)
                                               .Field("orientation", &CanvasHelper::orientation));
  r.Register<EventTrigger>("EventTrigger");
  // ContentSavedData refers to this dialog by its popup key and hands it out through GetPopup.
  r.Register<ConfirmationDialogPopup>(
      "ConfirmationDialogPopup",
      FieldTable<ConfirmationDialogPopup>()
          .Field("label", &ConfirmationDialogPopup::label)
          .Field("cancel_label", &ConfirmationDialogPopup::cancel_label)
          .Field("confirm_label", &ConfirmationDialogPopup::confirm_label)
          .Field("cancel_button", &ConfirmationDialogPopup::cancel_button)
          .Field("confirm_button", &ConfirmationDialogPopup::confirm_button));
  r.Register<CustomTabsAndCommands>(
      "CustomTabsAndCommands",
      FieldTable<CustomTabsAndCommands>().Field("tab", &CustomTabsAndCommands::tab));
  // The keys cover the authored references and logsActive, whose member default is true. The
  // custom tab lists, buttons_enabled and has_errors are run-time state without keys, so they
  // start from their member defaults: empty lists and false.
  r.Register<Console>("Console",
                      FieldTable<Console>()
                          .Field("warningImage", &Console::warningImage)
                          .Field("navigation_menu", &Console::navigation_menu)
                          .Field("tabs_area", &Console::tabs_area)
                          .Field("button_template", &Console::button_template)
                          .Field("menu_button", &Console::menu_button)
                          .Field("clear_indicator_button", &Console::clear_indicator_button)
                          .Field("logsActive", &Console::logsActive));
  // buttonName and the error flag have no keys. The name comes from SetButtonText, which also
  // writes the label, so label text authored in a prefab is replaced once that method runs. A null
  // warningImage, text or rt is tolerated, and the work on it is skipped.
  r.Register<ConsoleButton>("ConsoleButton",
                            FieldTable<ConsoleButton>()
                                .Field("button", &ConsoleButton::button)
                                .Field("warningImage", &ConsoleButton::warningImage)
                                .Field("text", &ConsoleButton::text)
                                .Field("rt", &ConsoleButton::rt));
  // Console uses this one type for content_versions, content_logs and content_sdk_debugging_logs.
  // What differs between those tabs therefore has to come from keys such as isSDKLogs and
  // rows_limit, or from calls in code.
  r.Register<ContentText>("ContentText",
                          FieldTable<ContentText>()
                              .Field("transform_content_list", &ContentText::transform_content_list)
                              .Field("row_template", &ContentText::row_template)
                              .Field("scrollRect", &ContentText::scrollRect)
                              .Field("rt", &ContentText::rt)
                              .Field("stop_button_text", &ContentText::stop_button_text)
                              .Field("log_colors", &ContentText::log_colors)
                              .Field("rows_limit", &ContentText::rows_limit)
                              .Field("isSDKLogs", &ContentText::isSDKLogs)
                              .Field("pause_button", &ContentText::pause_button)
                              .Field("clear_button", &ContentText::clear_button)
                              .Field("save_button", &ContentText::save_button)
                              .Field("copy_button", &ContentText::copy_button)
                              .Field("buttons_service_logs", &ContentText::buttons_service_logs));
  r.Register<LogEntry>("LogEntry", FieldTable<LogEntry>()
                                       .Field("button", &LogEntry::button)
                                       .Field("copy_button", &LogEntry::copy_button)
                                       .Field("copy_button_text", &LogEntry::copy_button_text)
                                       .Field("counter_text", &LogEntry::counter_text)
                                       .Field("rt", &LogEntry::rt)
                                       .Field("text", &LogEntry::text));
  // The object made from entry_template must carry an SDKDebuggingEntry, or InitDebugEntry
  // discards the copy and adds no row. Without tList the rows go under the tab's own transform,
  // and without scroll_rect the scroll reset on enable is skipped.
  r.Register<ContentSDKDebugging>("ContentSDKDebugging",
                                  FieldTable<ContentSDKDebugging>()
                                      .Field("entry_template", &ContentSDKDebugging::entry_template)
                                      .Field("tList", &ContentSDKDebugging::tList)
                                      .Field("scroll_rect", &ContentSDKDebugging::scroll_rect));
  // The service that a row stands for has no key, because ContentSDKDebugging passes it to Init
  // once the copy exists.
  r.Register<SDKDebuggingEntry>("SDKDebuggingEntry",
                                FieldTable<SDKDebuggingEntry>()
                                    .Field("textTitle", &SDKDebuggingEntry::textTitle)
                                    .Field("textButton", &SDKDebuggingEntry::textButton)
                                    .Field("btn", &SDKDebuggingEntry::btn)
                                    .Field("img", &SDKDebuggingEntry::img));
  r.Register<SDKDebuggingLogEntry>("SDKDebuggingLogEntry");
  // Without this call data could not name the saved-data tab, its helpers or the storage kinds.
  RegisterSavedDataTypes(r);
}

}  // namespace WimoWORKS
