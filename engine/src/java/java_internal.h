#pragma once
// Internal: objects, registered classes and the call paths shared by the
// bridge's classes.

#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "engine/java/java_bridge.h"

namespace engine::detail {

struct JavaClassEntry {
  std::shared_ptr<const JavaClassDef> def;
  std::mutex mu;
  std::map<std::string, JavaValue> statics;
};

struct JavaInstance {
  std::string class_name;
  uint64_t id = 0;
  std::shared_ptr<const JavaClassDef> def;  // null for a proxy
  std::shared_ptr<JavaProxy> proxy;
  std::mutex mu;
  std::map<std::string, JavaClassDef::FieldDecl> fields;
  std::shared_ptr<void> native;
};

std::shared_ptr<JavaClassEntry> FindJavaClass(const std::string& name);
// Registers without setting up the engine's own classes first.
std::shared_ptr<JavaClassEntry> RegisterJavaClassRaw(JavaClassDef def);
std::shared_ptr<JavaInstance> NewJavaInstance(const std::shared_ptr<const JavaClassDef>& def);
uint64_t NextJavaObjectId();
// Runs a stand-in function, turning a C++ exception into a Java one.
template <typename F>
JavaResult GuardJava(F&& f) {
  try {
    return f();
  } catch (const std::exception& e) {
    return JavaException{"java.lang.RuntimeException", e.what()};
  } catch (...) {
    return JavaException{"java.lang.RuntimeException", "unknown error"};
  }
}
std::string JavaSignature(const std::string& member, const JavaArgs& args);
size_t RecordJavaCall(JavaCall call);
void SetJavaCallException(size_t index, const std::string& exception_class);
JavaResult Logged(size_t index, JavaResult r);

}  // namespace engine::detail
