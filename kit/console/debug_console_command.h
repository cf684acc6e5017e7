#pragma once
// One console command: its word, the description "help" shows and the
// callback that receives the whole entered text.

#include <functional>
#include <string>

namespace WimoWORKS {

class DebugConsoleCommand {
 public:
  using CommandCallback = std::function<void(const std::string&)>;

  DebugConsoleCommand() = default;
  DebugConsoleCommand(std::string _command, std::string _description, CommandCallback callback)
      : command(std::move(_command)),
        description(std::move(_description)),
        commandCallback(std::move(callback)) {}

  std::string command;
  std::string description;
  CommandCallback commandCallback;
};

}  // namespace WimoWORKS
