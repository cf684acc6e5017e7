#pragma once
// A placement keyword as the game passes it to the ad services.

#include <string>
#include <utility>

namespace WimoWORKS {

class AdLocationKeyword {
 public:
  explicit AdLocationKeyword(std::string keyword) : keyword(std::move(keyword)) {}
  const std::string& getKeyword() const { return keyword; }
  // The keyword itself.
  const std::string& ToString() const { return keyword; }
  bool operator==(const AdLocationKeyword& o) const { return keyword == o.keyword; }

  std::string keyword;
};

}  // namespace WimoWORKS
