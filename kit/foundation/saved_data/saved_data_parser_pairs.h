#pragma once
// The record of the saved-data file: {"pairs":[{"k":..,"v":..},..]}.

#include <optional>
#include <string>
#include <vector>

#include "kit/foundation/saved_data/ordered_string_map.h"

namespace WimoWORKS {

struct SavedDataParserPair {
  std::string k;
  std::string v;
};

class SavedDataParserPairs {
 public:
  std::vector<SavedDataParserPair> pairs;

  // Parses a whole file text. Never throws. On failure gives nothing and sets
  // `error` to the parser's message, which names the position and the kind of
  // fault but never quotes the file's content.
  static std::optional<SavedDataParserPairs> Parse(const std::string& text, std::string* error);

  // The pairs as a map in file order; a key given twice keeps its first slot
  // and its last value.
  OrderedStringMap ToDictionary() const;
};

}  // namespace WimoWORKS
