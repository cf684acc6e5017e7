/*
 * Collects what a simulated Java class offers: overloads with the C++ function behind each,
 * instance fields and static fields. The declaring methods return the definition itself so that
 * calls chain, and declaring one method name again adds an overload instead of replacing the
 * earlier one. Resolve later picks an overload by the kinds of the arguments, and the order of
 * declaration decides between several that fit.
 */
#include "engine/java/java_class_def.h"

namespace engine {

namespace {
// Kinds must match exactly, with no widening: an Int does not fit a Long parameter, nor a String
// an Object one. Null also fits the three reference kinds.
bool Fits(JavaKind param, JavaKind arg) {
  if (param == arg) return true;
  return arg == JavaKind::Null &&
         (param == JavaKind::String || param == JavaKind::StringArray || param == JavaKind::Object);
}

// The width of the zero picks the kind, Int or Long. Kinds without a case here, such as String,
// start as null.
JavaValue InitialOf(JavaKind k) {
  switch (k) {
    case JavaKind::Bool:
      return JavaValue(false);
    case JavaKind::Int:
      return JavaValue(int32_t{0});
    case JavaKind::Long:
      return JavaValue(int64_t{0});
    default:
      return JavaValue(nullptr);
  }
}
}  // namespace

JavaClassDef& JavaClassDef::Static(const std::string& method, std::vector<JavaKind> params,
                                   StaticFn fn) {
  statics_[method].push_back({std::move(params), std::move(fn), nullptr});
  return *this;
}

JavaClassDef& JavaClassDef::Static(const std::string& method, StaticFn fn) {
  // No parameter list means whatever arguments come; an empty list would mean a call with none.
  statics_[method].push_back({std::nullopt, std::move(fn), nullptr});
  return *this;
}

JavaClassDef& JavaClassDef::Method(const std::string& method, std::vector<JavaKind> params,
                                   MethodFn fn) {
  methods_[method].push_back({std::move(params), nullptr, std::move(fn)});
  return *this;
}

JavaClassDef& JavaClassDef::Method(const std::string& method, MethodFn fn) {
  methods_[method].push_back({std::nullopt, nullptr, std::move(fn)});
  return *this;
}

JavaClassDef& JavaClassDef::Constructor(std::vector<JavaKind> params, MethodFn fn) {
  constructors_.push_back({std::move(params), nullptr, std::move(fn)});
  return *this;
}

JavaClassDef& JavaClassDef::Field(const std::string& field, JavaValue initial) {
  // Read before the move below. The kind stays fixed from here on, so a field meant to start null
  // and hold a String later needs the overload that takes a kind.
  JavaKind k = initial.kind();
  fields_[field] = {k, std::move(initial)};
  return *this;
}

JavaClassDef& JavaClassDef::Field(const std::string& field, JavaKind kind) {
  fields_[field] = {kind, InitialOf(kind)};
  return *this;
}

JavaClassDef& JavaClassDef::StaticField(const std::string& field, JavaValue value) {
  static_fields_[field] = std::move(value);
  return *this;
}

// Typed overloads go first, in order of declaration, and an untyped one serves only when none of
// them fits. With (Int), (String) and an untyped one declared, a null argument picks (String),
// while two arguments pick the untyped one.
const JavaClassDef::Overload* JavaClassDef::Resolve(const std::vector<Overload>& list,
                                                    const JavaArgs& args) {
  for (const Overload& o : list) {
    if (!o.params || o.params->size() != args.size()) continue;
    bool fits = true;
    for (size_t i = 0; i < args.size() && fits; ++i) fits = Fits((*o.params)[i], args[i].kind());
    if (fits) return &o;
  }
  for (const Overload& o : list)
    if (!o.params) return &o;
  return nullptr;
}

const std::vector<JavaClassDef::Overload>* JavaClassDef::StaticOverloads(
    const std::string& method) const {
  auto it = statics_.find(method);
  return it == statics_.end() ? nullptr : &it->second;
}

const std::vector<JavaClassDef::Overload>* JavaClassDef::MethodOverloads(
    const std::string& method) const {
  auto it = methods_.find(method);
  return it == methods_.end() ? nullptr : &it->second;
}

}  // namespace engine
