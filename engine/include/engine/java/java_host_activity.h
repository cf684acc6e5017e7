#pragma once
// The engine's own Java host activity class. Its static field
// "currentActivity" holds the running activity, whose method
// "getApplicationContext" answers the application context object.

#include "engine/java/java_object.h"

namespace engine {

class JavaHostActivity {
 public:
  static constexpr const char* kClassName = "com.wimo.engine.WimoPlayerActivity";
  static constexpr const char* kContextClassName = "com.wimo.engine.WimoApplicationContext";

  // The two objects, read without recording a call (for stand-ins and tests).
  static JavaObject Current();
  static JavaObject ApplicationContext();

  // Registers the class; JavaRegistry does it on first use and on Reset.
  static void RegisterClass();
};

}  // namespace engine
