/*
 * Reads, prints and compares values that carry one of the Java kinds. The kind decides which
 * member counts, so each accessor checks it before touching the data, and a value of another kind
 * yields a shared empty result instead of an error.
 */
#include "engine/java/java_value.h"

namespace engine {

namespace {
const std::string kEmptyString;
const std::vector<std::string> kEmptyArray;

// Escapes quotes, backslashes and newlines so that a string prints on one line: a"b becomes
// "a\"b". Other control characters go through unchanged.
std::string Quote(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    if (c == '\n') {
      out += "\\n";
      continue;
    }
    out += c;
  }
  return out + "\"";
}
}  // namespace

const char* JavaKindName(JavaKind k) {
  switch (k) {
    case JavaKind::Void:
      return "void";
    case JavaKind::Null:
      return "null";
    case JavaKind::Bool:
      return "boolean";
    case JavaKind::Int:
      return "int";
    case JavaKind::Long:
      return "long";
    case JavaKind::String:
      return "String";
    case JavaKind::StringArray:
      return "String[]";
    case JavaKind::Object:
      return "Object";
  }
  return "?";
}

// The reference points into this value, so it must not outlive it. A caller that must tell an
// empty string from another kind has to check the kind first.
const std::string& JavaValue::AsString() const {
  return kind_ == JavaKind::String ? s_ : kEmptyString;
}

const std::vector<std::string>& JavaValue::AsStringArray() const {
  return kind_ == JavaKind::StringArray ? a_ : kEmptyArray;
}

std::string JavaValue::ToString() const {
  switch (kind_) {
    case JavaKind::Void:
      return "void";
    case JavaKind::Null:
      return "null";
    case JavaKind::Bool:
      return b_ ? "true" : "false";
    case JavaKind::Int:
      return std::to_string(i_);
    case JavaKind::Long:
      // The suffix keeps a Long apart from an Int in printed calls: 5L against 5.
      return std::to_string(i_) + "L";
    case JavaKind::String:
      return Quote(s_);
    case JavaKind::StringArray: {
      std::string out = "[";
      // The separator goes before each element but the first, giving ["a", "b"] for two and [] for
      // none.
      for (size_t i = 0; i < a_.size(); ++i) out += (i ? ", " : "") + Quote(a_[i]);
      return out + "]";
    }
    case JavaKind::Object:
      return o_.className() + "@" + std::to_string(o_.id());
  }
  return "?";
}

bool JavaValue::operator==(const JavaValue& o) const {
  // Kinds are compared first, so Int 5 and Long 5 differ although both keep their number in i_.
  if (kind_ != o.kind_) return false;
  switch (kind_) {
    case JavaKind::Void:
    case JavaKind::Null:
      return true;
    case JavaKind::Bool:
      return b_ == o.b_;
    case JavaKind::Int:
    case JavaKind::Long:
      return i_ == o.i_;
    case JavaKind::String:
      return s_ == o.s_;
    case JavaKind::StringArray:
      return a_ == o.a_;
    case JavaKind::Object:
      return o_ == o.o_;
  }
  return false;
}

}  // namespace engine
