#pragma once
// A callback of the own ad network's native side: one message text.

#include <functional>
#include <string>

using EventCallbackDelegate = std::function<void(const std::string& _message)>;
