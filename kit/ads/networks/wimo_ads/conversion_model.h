#pragma once
// The conversion model the own ad network's library answers as JSON text.
// Keys the text lacks (or gives as null) leave their fields unset; other keys
// are ignored.

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace WimoWORKS {

struct ConversionLevel {
  std::optional<std::string> keyword;
  std::optional<std::string> link;
};

class ConversionModel {
 public:
  std::optional<std::string> name;
  std::optional<std::string> keyword;
  std::optional<std::string> ad_type;
  std::optional<std::vector<ConversionLevel>> levels;

  virtual ~ConversionModel() = default;

  // Null when the text is not JSON of this shape (not an object, or a field
  // of another type). Never throws.
  static std::shared_ptr<ConversionModel> FromJson(const std::string& text);
  // The set fields written back as JSON, one key per line, nested values indented.
  virtual std::string ToString() const;
};

}  // namespace WimoWORKS
