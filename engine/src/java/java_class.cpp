/*
 * Looks its class up by name on each use, so a handle can exist before the class is registered and
 * sees a replacement at once. Static calls and reads are recorded before the lookup, which puts
 * failed ones in the log too. Failures come back as Java exceptions inside the result, not as C++
 * exceptions.
 */
#include "engine/java/java_class.h"

#include "java_internal.h"

namespace engine {

bool JavaClass::Exists() const {
  return detail::FindJavaClass(name_) != nullptr;
}

JavaResult JavaClass::CallStaticWithArgs(const std::string& method,
                                         std::vector<JavaValue> args) const {
  size_t index = detail::RecordJavaCall({JavaCallKind::StaticCall, name_, method, args, 0, ""});
  if (name_.empty())
    return detail::Logged(index, JavaException{"java.lang.NullPointerException", method});
  auto entry = detail::FindJavaClass(name_);
  if (!entry)
    return detail::Logged(index, JavaException{"java.lang.ClassNotFoundException", name_});
  const auto* list = entry->def->StaticOverloads(method);
  const auto* o = list ? JavaClassDef::Resolve(*list, args) : nullptr;
  if (!o)
    return detail::Logged(index, JavaException{"java.lang.NoSuchMethodError",
                                               name_ + "." + detail::JavaSignature(method, args)});
  // The local entry keeps the definition, and with it o, alive if the class is unregistered
  // meanwhile. No lock is held here, so the function may itself read or set the class's statics.
  return detail::Logged(index, detail::GuardJava([&] { return o->static_fn(args); }));
}

JavaResult JavaClass::GetStatic(const std::string& field) const {
  size_t index = detail::RecordJavaCall({JavaCallKind::GetStatic, name_, field, {}, 0, ""});
  auto entry = detail::FindJavaClass(name_);
  if (!entry)
    return detail::Logged(index, JavaException{"java.lang.ClassNotFoundException", name_});
  std::lock_guard<std::mutex> l(entry->mu);
  auto it = entry->statics.find(field);
  if (it == entry->statics.end())
    return detail::Logged(index, JavaException{"java.lang.NoSuchFieldError", name_ + "." + field});
  return it->second;
}

}  // namespace engine
