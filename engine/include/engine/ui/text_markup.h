#pragma once
// Rich-text markup of labels: `<color=#RRGGBBAA>...</color>` (or #RRGGBB)
// and `<b>...</b>`, nested. A tag that is malformed, unknown or never closed
// is kept as plain text, as is a closing tag without its opening one.

#include <string>
#include <vector>

#include "engine/core/math.h"

namespace engine {

struct TextRun {
  std::string text;
  Color color;
  bool bold = false;
  bool operator==(const TextRun&) const = default;
};

class TextMarkup {
 public:
  // Splits `text` into runs of one colour and weight; neighbours that look
  // the same are merged. With `rich` false the whole text is one run.
  static std::vector<TextRun> Parse(const std::string& text, Color base, bool base_bold,
                                    bool rich = true);
  // The text without its tags.
  static std::string Strip(const std::string& text);
};

}  // namespace engine
