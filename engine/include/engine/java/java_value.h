#pragma once
// One value crossing the Java bridge: an argument or a result.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/java/java_object.h"

namespace engine {

enum class JavaKind { Void, Null, Bool, Int, Long, String, StringArray, Object };
// The Java spelling: "void", "null", "boolean", "int", "long", "String", "String[]", "Object".
const char* JavaKindName(JavaKind k);

class JavaValue {
 public:
  JavaValue() = default;  // void
  JavaValue(std::nullptr_t) : kind_(JavaKind::Null) {}
  JavaValue(bool v) : kind_(JavaKind::Bool), b_(v) {}
  JavaValue(int32_t v) : kind_(JavaKind::Int), i_(v) {}
  JavaValue(int64_t v) : kind_(JavaKind::Long), i_(v) {}
  JavaValue(const char* v) : kind_(v ? JavaKind::String : JavaKind::Null), s_(v ? v : "") {}
  JavaValue(std::string v) : kind_(JavaKind::String), s_(std::move(v)) {}
  JavaValue(std::vector<std::string> v) : kind_(JavaKind::StringArray), a_(std::move(v)) {}
  // A null handle becomes Java's null.
  JavaValue(JavaObject o)
      : kind_(o.IsNull() ? JavaKind::Null : JavaKind::Object), o_(std::move(o)) {}

  JavaKind kind() const { return kind_; }
  bool IsVoid() const { return kind_ == JavaKind::Void; }
  bool IsNull() const { return kind_ == JavaKind::Null; }

  // Each gives its kind's value, or the empty value of the type for another kind.
  bool AsBool() const { return kind_ == JavaKind::Bool && b_; }
  int32_t AsInt() const { return kind_ == JavaKind::Int ? static_cast<int32_t>(i_) : 0; }
  int64_t AsLong() const { return kind_ == JavaKind::Long ? i_ : 0; }
  const std::string& AsString() const;
  const std::vector<std::string>& AsStringArray() const;
  JavaObject AsObject() const { return kind_ == JavaKind::Object ? o_ : JavaObject(); }

  // Readable form for logs and tests: "text" (quoted), 3, 3L, true, null,
  // ["a", "b"], com.x.Class@7; void is "void".
  std::string ToString() const;

  bool operator==(const JavaValue& o) const;

 private:
  JavaKind kind_ = JavaKind::Void;
  bool b_ = false;
  int64_t i_ = 0;
  std::string s_;
  std::vector<std::string> a_;
  JavaObject o_;
};

}  // namespace engine
