/*
 * Creates simulated Java objects, calls their methods and reads and writes their fields.
 * Construction, calls, Get and Set are recorded first and then tried, with failures returned as
 * Java exceptions; PeekField, PokeField and the native state bypass the log. Copies of a
 * JavaObject share one instance, whose mutex guards the fields and native state. That mutex is
 * never held while a method or constructor function runs, so such a function can use the object it
 * was called on.
 */
#include "engine/java/java_object.h"

#include "java_internal.h"

namespace engine {

namespace {
const std::string kNoName;

// The same rule as for arguments: an Int field refuses a Long, and a String field takes null.
bool FieldTakes(JavaKind declared, JavaKind value) {
  if (declared == value) return true;
  return value == JavaKind::Null &&
         (declared == JavaKind::String || declared == JavaKind::StringArray ||
          declared == JavaKind::Object);
}
}  // namespace

JavaResult JavaObject::NewWithArgs(const std::string& class_name, std::vector<JavaValue> args) {
  size_t index =
      detail::RecordJavaCall({JavaCallKind::Construct, class_name, "<init>", args, 0, ""});
  auto entry = detail::FindJavaClass(class_name);
  if (!entry)
    return detail::Logged(index, JavaException{"java.lang.ClassNotFoundException", class_name});
  const auto& ctors = entry->def->constructors();
  const JavaClassDef::Overload* ctor = nullptr;
  if (!ctors.empty()) {
    ctor = JavaClassDef::Resolve(ctors, args);
  }
  // A class that declares no constructor can be built with no arguments only, like Java's default
  // constructor. Once one is declared, the arguments must resolve to it, even when there are none.
  if (ctors.empty() ? !args.empty() : ctor == nullptr)
    return detail::Logged(index,
                          JavaException{"java.lang.NoSuchMethodError",
                                        class_name + "." + detail::JavaSignature("<init>", args)});
  JavaObject obj(detail::NewJavaInstance(entry->def));
  // The constructor function gets the new object as its self. Its return value is dropped and only
  // an exception counts, in which case the object is not handed out.
  if (ctor) {
    JavaResult r = detail::GuardJava([&] { return ctor->method_fn(obj, args); });
    if (r.threw()) return detail::Logged(index, r);
  }
  return JavaValue(obj);
}

const std::string& JavaObject::className() const {
  return i_ ? i_->class_name : kNoName;
}

// Zero stands for no instance; real ids start at 1.
uint64_t JavaObject::id() const {
  return i_ ? i_->id : 0;
}

bool JavaObject::IsProxy() const {
  return i_ && i_->proxy;
}

JavaResult JavaObject::CallWithArgs(const std::string& method, std::vector<JavaValue> args) const {
  if (!i_) {
    size_t index = detail::RecordJavaCall({JavaCallKind::Call, "", method, args, 0, ""});
    return detail::Logged(index, JavaException{"java.lang.NullPointerException", method});
  }
  // This has to come before the overload lookup, because a proxy has no class definition to look
  // in. The call goes to the handlers set on the JavaProxy instead.
  if (i_->proxy) {
    size_t index =
        detail::RecordJavaCall({JavaCallKind::ProxyCall, i_->class_name, method, args, i_->id, ""});
    auto proxy = i_->proxy;
    return detail::Logged(index, detail::GuardJava([&] { return proxy->Invoke(method, args); }));
  }
  size_t index =
      detail::RecordJavaCall({JavaCallKind::Call, i_->class_name, method, args, i_->id, ""});
  const auto* list = i_->def->MethodOverloads(method);
  const auto* o = list ? JavaClassDef::Resolve(*list, args) : nullptr;
  if (!o)
    return detail::Logged(
        index, JavaException{"java.lang.NoSuchMethodError",
                             i_->class_name + "." + detail::JavaSignature(method, args)});
  return detail::Logged(index, detail::GuardJava([&] { return o->method_fn(*this, args); }));
}

JavaClass JavaObject::GetClass() const {
  return JavaClass(className());
}

JavaResult JavaObject::Get(const std::string& field) const {
  size_t index = detail::RecordJavaCall({JavaCallKind::GetField, className(), field, {}, id(), ""});
  if (!i_) return detail::Logged(index, JavaException{"java.lang.NullPointerException", field});
  std::lock_guard<std::mutex> l(i_->mu);
  auto it = i_->fields.find(field);
  if (it == i_->fields.end())
    return detail::Logged(
        index, JavaException{"java.lang.NoSuchFieldError", i_->class_name + "." + field});
  // Despite its name, initial holds the current value here: each instance has its own copy of the
  // declarations, and Set overwrites it.
  return it->second.initial;
}

JavaResult JavaObject::Set(const std::string& field, JavaValue value) const {
  size_t index =
      detail::RecordJavaCall({JavaCallKind::SetField, className(), field, {value}, id(), ""});
  if (!i_) return detail::Logged(index, JavaException{"java.lang.NoSuchFieldError", field});
  std::lock_guard<std::mutex> l(i_->mu);
  auto it = i_->fields.find(field);
  // The declared kind is what counts, not that of the value held now, so a String field set to
  // null still takes a String later.
  if (it == i_->fields.end() || !FieldTakes(it->second.kind, value.kind()))
    return detail::Logged(index, JavaException{"java.lang.NoSuchFieldError",
                                               i_->class_name + "." + field + " of kind " +
                                                   JavaKindName(value.kind())});
  it->second.initial = std::move(value);
  return JavaResult();
}

// Unlike Get, a missing field or instance gives a default JavaValue, so the caller can't tell it
// from a field that holds such a value.
JavaValue JavaObject::PeekField(const std::string& field) const {
  if (!i_) return JavaValue();
  std::lock_guard<std::mutex> l(i_->mu);
  auto it = i_->fields.find(field);
  return it == i_->fields.end() ? JavaValue() : it->second.initial;
}

void JavaObject::PokeField(const std::string& field, JavaValue value) const {
  if (!i_) return;
  std::lock_guard<std::mutex> l(i_->mu);
  auto it = i_->fields.find(field);
  // A missing field is added with the kind of this value. An existing one is overwritten without a
  // kind check and keeps its declared kind, which later calls to Set still go by.
  if (it == i_->fields.end())
    i_->fields[field] = {value.kind(), std::move(value)};
  else
    it->second.initial = std::move(value);
}

std::shared_ptr<void> JavaObject::native() const {
  if (!i_) return nullptr;
  std::lock_guard<std::mutex> l(i_->mu);
  return i_->native;
}

// The state replaced is released while the lock is held, so its destructor must not come back to
// this object's fields or native state.
void JavaObject::SetNative(std::shared_ptr<void> state) const {
  if (!i_) return;
  std::lock_guard<std::mutex> l(i_->mu);
  i_->native = std::move(state);
}

}  // namespace engine
