#pragma once
// The Java bridge in one include: classes, objects, proxies, the registry of
// stand-in classes and the call log.

#include "engine/java/java_call_log.h"
#include "engine/java/java_class.h"
#include "engine/java/java_class_def.h"
#include "engine/java/java_exception.h"
#include "engine/java/java_host_activity.h"
#include "engine/java/java_object.h"
#include "engine/java/java_proxy.h"
#include "engine/java/java_registry.h"
#include "engine/java/java_result.h"
#include "engine/java/java_value.h"

namespace engine {

template <typename... A>
JavaResult JavaObject::New(const std::string& class_name, A&&... args) {
  return NewWithArgs(class_name, std::vector<JavaValue>{JavaValue(std::forward<A>(args))...});
}

template <typename... A>
JavaResult JavaObject::Call(const std::string& method, A&&... args) const {
  return CallWithArgs(method, std::vector<JavaValue>{JavaValue(std::forward<A>(args))...});
}

template <typename... A>
JavaResult JavaObject::CallStatic(const std::string& method, A&&... args) const {
  return GetClass().CallStatic(method, std::forward<A>(args)...);
}

}  // namespace engine
