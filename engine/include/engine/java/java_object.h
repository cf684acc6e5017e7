#pragma once
// A handle to an object on the Java side of the bridge (one of a stand-in
// class registered with JavaRegistry, or a JavaProxy). Copies refer to the
// same object; a default-constructed handle is Java's null.
//
// Every call, construction and field access through a handle is recorded in
// JavaCallLog. Failures come back as a JavaResult holding a Java exception
// (a missing class, method or field, a call on null, a throwing stand-in);
// nothing is thrown. Calls run synchronously on the calling thread, any
// thread. Include "engine/java/java_bridge.h" to use the call templates.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class JavaValue;
class JavaResult;
class JavaClass;

namespace detail {
struct JavaInstance;
}

class JavaObject {
 public:
  JavaObject() = default;

  // Makes an object with the class's constructor of these argument kinds;
  // the result holds the object.
  template <typename... A>
  static JavaResult New(const std::string& class_name, A&&... args);
  static JavaResult NewWithArgs(const std::string& class_name, std::vector<JavaValue> args);

  bool IsNull() const { return i_ == nullptr; }
  explicit operator bool() const { return i_ != nullptr; }
  // The class name; for a proxy, the interface it implements. "" for null.
  const std::string& className() const;
  // A number unique to the object within the run (0 for null).
  uint64_t id() const;
  bool IsProxy() const;

  template <typename... A>
  JavaResult Call(const std::string& method, A&&... args) const;
  JavaResult CallWithArgs(const std::string& method, std::vector<JavaValue> args) const;
  // A static method of the object's class.
  template <typename... A>
  JavaResult CallStatic(const std::string& method, A&&... args) const;
  JavaClass GetClass() const;

  JavaResult Get(const std::string& field) const;
  JavaResult Set(const std::string& field, JavaValue value) const;

  // For stand-in code: reads and writes without recording a call, and state
  // of the stand-in kept with the object.
  JavaValue PeekField(const std::string& field) const;
  void PokeField(const std::string& field, JavaValue value) const;
  std::shared_ptr<void> native() const;
  void SetNative(std::shared_ptr<void> state) const;

  bool operator==(const JavaObject& o) const { return i_ == o.i_; }

  // Internal: wraps an instance.
  explicit JavaObject(std::shared_ptr<detail::JavaInstance> i) : i_(std::move(i)) {}
  const std::shared_ptr<detail::JavaInstance>& instance() const { return i_; }

 private:
  std::shared_ptr<detail::JavaInstance> i_;
};

}  // namespace engine
