#pragma once
// A string that can also be null, kept apart from the empty string. Setting
// it to null keeps the storage, so a pooled record reuses its capacity.

#include <string>
#include <string_view>

namespace WimoWORKS::WimoPulse {

class NullableString {
 public:
  NullableString() = default;
  explicit NullableString(std::string_view v) { Set(v); }

  bool IsNull() const { return null_; }
  bool HasValue() const { return !null_; }
  // The text; "" while null.
  const std::string& Value() const { return value_; }
  std::string& Mutable() {
    null_ = false;
    return value_;
  }

  void Set(std::string_view v) {
    value_.assign(v.data(), v.size());
    null_ = false;
  }
  void Set(const char* v) { Set(std::string_view(v)); }
  void Set(const std::string& v) { Set(std::string_view(v)); }
  void Set(const NullableString& other) {
    if (other.null_)
      SetNull();
    else
      Set(std::string_view(other.value_));
  }
  void SetNull() {
    value_.clear();
    null_ = true;
  }
  size_t Capacity() const { return value_.capacity(); }

  NullableString& operator=(std::string_view v) {
    Set(v);
    return *this;
  }
  NullableString& operator=(const char* v) {
    if (v)
      Set(v);
    else
      SetNull();
    return *this;
  }
  bool operator==(const NullableString& o) const { return null_ == o.null_ && value_ == o.value_; }
  bool operator==(std::string_view v) const { return !null_ && value_ == v; }

 private:
  std::string value_;
  bool null_ = true;
};

}  // namespace WimoWORKS::WimoPulse
