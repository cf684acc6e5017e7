/*
 * Adds a sample tab and command to the console; parts are counted as spaces plus one, so "cmd_name
 * 5" gives 2 and passes, while "cmd_name" gives 1 and logs the hint.
 */
#include "kit/console/custom_tabs_and_commands.h"

#include "kit/console/debug_console.h"
#include "kit/foundation/wimo_logger.h"

namespace WimoWORKS {

void CustomTabsAndCommands::Start() {
  DebugConsole::AddTab("TAB_NAME", tab);
  DebugConsole::AddCommand("cmd_name", "Changes some variable", &OnCommand, false);
}

void CustomTabsAndCommands::OnCommand(const std::string& text) {
  size_t parts = 1;
  for (char c : text) parts += c == ' ' ? 1 : 0;
  if (parts != 2) Logging::WimoLogger::Log("This command uses 1 argument");
}

}  // namespace WimoWORKS
