#pragma once
// A handle to a Java class by name: static calls and static field reads.
// A class that is not registered answers every call with
// java.lang.ClassNotFoundException. Calls are recorded in JavaCallLog.

#include <string>
#include <utility>
#include <vector>

#include "engine/java/java_result.h"

namespace engine {

class JavaClass {
 public:
  explicit JavaClass(std::string name) : name_(std::move(name)) {}
  const std::string& name() const { return name_; }
  // Whether a class of this name is registered now.
  bool Exists() const;

  template <typename... A>
  JavaResult CallStatic(const std::string& method, A&&... args) const {
    return CallStaticWithArgs(method, std::vector<JavaValue>{JavaValue(std::forward<A>(args))...});
  }
  JavaResult CallStaticWithArgs(const std::string& method, std::vector<JavaValue> args) const;
  JavaResult GetStatic(const std::string& field) const;

 private:
  std::string name_;
};

}  // namespace engine
