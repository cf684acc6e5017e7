#pragma once
// The description of a stand-in Java class, written as C++ code and handed
// to JavaRegistry::Register.
//
// Methods are found by name and argument kinds: a method declared with a list
// of parameter kinds takes exactly those (a String, String[] or Object
// parameter also takes null; an int is not a long); one declared without a
// list takes any arguments. The first declaration that fits wins, those with
// a list before those without. A class without a declared constructor has a
// constructor without parameters. Instance fields start at their initial
// values and keep the kind of their declaration.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/java/java_result.h"

namespace engine {

using JavaArgs = std::vector<JavaValue>;

class JavaClassDef {
 public:
  using StaticFn = std::function<JavaResult(const JavaArgs&)>;
  using MethodFn = std::function<JavaResult(const JavaObject& self, const JavaArgs&)>;

  explicit JavaClassDef(std::string name) : name_(std::move(name)) {}
  const std::string& name() const { return name_; }

  JavaClassDef& Static(const std::string& method, std::vector<JavaKind> params, StaticFn fn);
  JavaClassDef& Static(const std::string& method, StaticFn fn);
  JavaClassDef& Method(const std::string& method, std::vector<JavaKind> params, MethodFn fn);
  JavaClassDef& Method(const std::string& method, MethodFn fn);
  // Runs on the new object; a returned exception fails the construction.
  JavaClassDef& Constructor(std::vector<JavaKind> params, MethodFn fn);
  JavaClassDef& Field(const std::string& field, JavaValue initial);
  // A field of that kind starting at false, 0, 0L or null.
  JavaClassDef& Field(const std::string& field, JavaKind kind);
  JavaClassDef& StaticField(const std::string& field, JavaValue value);

  // Used by the bridge.
  struct Overload {
    std::optional<std::vector<JavaKind>> params;
    StaticFn static_fn;
    MethodFn method_fn;
  };
  static const Overload* Resolve(const std::vector<Overload>& list, const JavaArgs& args);
  const std::vector<Overload>* StaticOverloads(const std::string& method) const;
  const std::vector<Overload>* MethodOverloads(const std::string& method) const;
  const std::vector<Overload>& constructors() const { return constructors_; }
  struct FieldDecl {
    JavaKind kind;
    JavaValue initial;
  };
  const std::map<std::string, FieldDecl>& fields() const { return fields_; }
  const std::map<std::string, JavaValue>& staticFields() const { return static_fields_; }

 private:
  std::string name_;
  std::map<std::string, std::vector<Overload>> statics_;
  std::map<std::string, std::vector<Overload>> methods_;
  std::vector<Overload> constructors_;
  std::map<std::string, FieldDecl> fields_;
  std::map<std::string, JavaValue> static_fields_;
};

}  // namespace engine
