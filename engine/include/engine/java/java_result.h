#pragma once
// The outcome of a bridge call: a value (void for void methods) or the Java
// exception the call ended with. Stand-in methods return one as well.

#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/java/java_exception.h"
#include "engine/java/java_value.h"

namespace engine {

class JavaResult {
 public:
  JavaResult() = default;  // void, no exception
  JavaResult(JavaValue v) : value_(std::move(v)) {}
  template <typename T>
  requires(std::is_constructible_v<JavaValue, T> && !std::is_same_v<std::decay_t<T>, JavaValue>)
      JavaResult(T&& v)
      : value_(JavaValue(std::forward<T>(v))) {}
  JavaResult(JavaException e) : exception_(std::move(e)) {}

  bool ok() const { return !exception_.has_value(); }
  explicit operator bool() const { return ok(); }
  bool threw() const { return exception_.has_value(); }
  // The exception; an empty one when the call succeeded.
  const JavaException& exception() const;

  const JavaValue& value() const { return value_; }
  bool IsNull() const { return value_.IsNull(); }
  bool AsBool() const { return value_.AsBool(); }
  int32_t AsInt() const { return value_.AsInt(); }
  int64_t AsLong() const { return value_.AsLong(); }
  const std::string& AsString() const { return value_.AsString(); }
  const std::vector<std::string>& AsStringArray() const { return value_.AsStringArray(); }
  JavaObject AsObject() const { return value_.AsObject(); }

 private:
  JavaValue value_;
  std::optional<JavaException> exception_;
};

}  // namespace engine
