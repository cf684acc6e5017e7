#pragma once

#include <string>

namespace WimoWORKS {

// A placement keyword; its text is the keyword.
class AdLocationKeyword {
 public:
  explicit AdLocationKeyword(std::string keyword) : keyword_(std::move(keyword)) {}
  const std::string& ToString() const { return keyword_; }
  bool operator==(const AdLocationKeyword& o) const { return keyword_ == o.keyword_; }

 private:
  std::string keyword_;
};

}  // namespace WimoWORKS
