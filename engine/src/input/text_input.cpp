/*
 * Gathers typed text in one shared buffer, guarded by a mutex, until a reader takes it, and passes
 * focus changes to a single optional hook.
 */
#include "engine/ui/text_input.h"

#include <mutex>

namespace engine {

namespace {
std::mutex& Mu() {
  static std::mutex m;
  return m;
}
std::string& Pending() {
  static std::string s;
  return s;
}
std::function<void(bool)>& Hook() {
  static std::function<void(bool)> h;
  return h;
}
}  // namespace

void TextInput::Feed(const std::string& text) {
  std::lock_guard<std::mutex> lock(Mu());
  Pending() += text;
}

// Reads and empties the buffer under one lock, so text fed meanwhile is neither lost nor returned
// twice.
std::string TextInput::Take() {
  std::lock_guard<std::mutex> lock(Mu());
  std::string out;
  out.swap(Pending());
  return out;
}

void TextInput::Clear() {
  std::lock_guard<std::mutex> lock(Mu());
  Pending().clear();
}

void TextInput::SetFocusHook(std::function<void(bool)> hook) {
  Hook() = std::move(hook);
}

void TextInput::NotifyFocus(bool focused) {
  if (Hook()) Hook()(focused);
}

}  // namespace engine
