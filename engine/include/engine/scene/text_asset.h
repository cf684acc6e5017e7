#pragma once
// A packaged text or binary file (".txt", ".json", ".xml", ".csv", ".bytes",
// ".html", ".md", ".yaml"), loaded whole.

#include <string>

#include "engine/scene/asset.h"

namespace engine {

class TextAsset : public Asset {
 public:
  TextAsset() = default;
  explicit TextAsset(std::string text) : text_(std::move(text)) {}
  const std::string& text() const { return text_; }
  // The same content as raw bytes.
  const std::string& bytes() const { return text_; }

 private:
  std::string text_;
};

}  // namespace engine
