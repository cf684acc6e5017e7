#pragma once
// The classes present on the Java side of the bridge. Stand-in libraries
// register their classes here (usually from a start-up function the
// executable or a test calls); the engine's own host activity class is always
// present. Any thread.

#include <string>

#include "engine/core/static_reset.h"
#include "engine/java/java_class_def.h"

namespace engine {

class JavaRegistry {
 public:
  // Adds a class, replacing one of the same name (and its static fields).
  static void Register(JavaClassDef def);
  static void Unregister(const std::string& class_name);
  static bool Has(const std::string& class_name);
  // Back to the engine's own classes only; also clears JavaCallLog.
  static void Reset();
  static inline const bool reset_registered_ = engine::RegisterStaticReset(&Reset);

  // For stand-in code: the static fields of a registered class, unrecorded.
  static JavaValue StaticField(const std::string& class_name, const std::string& field);
  static bool SetStaticField(const std::string& class_name, const std::string& field,
                             JavaValue value);
};

}  // namespace engine
