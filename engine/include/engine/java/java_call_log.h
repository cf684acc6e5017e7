#pragma once
// Every call that went through the Java bridge, in order: what a test reads
// to see the exact wire between the kit and a stand-in library. Any thread.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/java/java_value.h"

namespace engine {

enum class JavaCallKind { Construct, StaticCall, Call, GetStatic, GetField, SetField, ProxyCall };

struct JavaCall {
  JavaCallKind kind;
  std::string class_name;       // for calls on a proxy, its interface
  std::string member;           // method or field; "<init>" for a construction
  std::vector<JavaValue> args;  // a field write holds the value written
  uint64_t object_id = 0;       // the target object; 0 for static members
  std::string exception;        // class of the exception the call ended with, or ""

  std::vector<JavaKind> kinds() const;
  // "com.x.Bridge.setValue("k", 3)", "new com.x.Options()",
  // "com.x.Options.flag = true", "com.x.Host.currentActivity".
  std::string ToString() const;
};

class JavaCallLog {
 public:
  static std::vector<JavaCall> Entries();
  // ToString of every entry.
  static std::vector<std::string> Lines();
  // Entries of one class (or interface) only.
  static std::vector<JavaCall> ForClass(const std::string& class_name);
  static size_t Size();
  static void Clear();

  static void Record(JavaCall call);
};

}  // namespace engine
