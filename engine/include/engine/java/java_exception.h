#pragma once
// A Java exception as the bridge reports it: the exception's class and message.

#include <string>

namespace engine {

struct JavaException {
  std::string class_name;  // e.g. "java.lang.NoSuchMethodError"
  std::string message;

  // "class_name: message"
  std::string ToString() const {
    return message.empty() ? class_name : class_name + ": " + message;
  }
};

}  // namespace engine
