#pragma once
// A text label among the world's sprites: a renderer, so cameras draw it in
// sorting order with the other renderers. One font unit is `characterSize`
// world units before the object's scale; the text is laid out around the
// object's origin by `anchor` (which of the nine points sits there) and its
// lines aligned by `alignment`. The layout is made again only when the text,
// a setting or the drawn scale changes. Main thread.

#include <memory>
#include <string>

#include "engine/render/renderer.h"
#include "engine/ui/font.h"
#include "engine/ui/text_generator.h"

namespace engine {

enum class WorldTextAlignment { Left = 0, Center = 1, Right = 2 };

class WorldText : public Renderer {
 public:
  WorldText();

  std::string text;
  std::shared_ptr<Font> font;  // the default font when null
  int fontSize = 32;
  float characterSize = 0.01f;
  TextAnchor anchor = TextAnchor::MiddleCenter;
  WorldTextAlignment alignment = WorldTextAlignment::Center;
  Color color = Color::white();

  // Number of layouts made (tests and benchmarks).
  int layoutCount() const { return layouts_; }

  Bounds bounds() const override;
  bool Emit(const Matrix4x4& world_to_target, DrawList& out) const override;
  const char* TypeName() const override { return "WorldText"; }

 private:
  TextGenerationSettings Settings(float scale) const;
  mutable TextGenerator generator_;
  mutable std::string cached_text_;
  mutable TextGenerationSettings cached_settings_;
  mutable uint64_t cached_atlas_ = 0;
  mutable bool cached_ = false;
  mutable int layouts_ = 0;
};

}  // namespace engine
