/*
 * Reads and writes clipboard text through optional callbacks, with a string in memory as fallback.
 * Each direction checks its own callback, so setting just one leaves the other on the memory
 * string.
 */
#include "engine/ui/clipboard.h"

namespace engine {

namespace {
struct State {
  std::string memory;
  std::function<std::string()> get;
  std::function<void(const std::string&)> set;
};
State& S() {
  static State s;
  return s;
}
}  // namespace

std::string Clipboard::text() {
  return S().get ? S().get() : S().memory;
}

void Clipboard::SetText(const std::string& text) {
  if (S().set)
    S().set(text);
  else
    S().memory = text;
}

void Clipboard::SetBackend(std::function<std::string()> get,
                           std::function<void(const std::string&)> set) {
  S().get = std::move(get);
  S().set = std::move(set);
}

void Clipboard::Reset() {
  S() = State{};
}

}  // namespace engine
