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

  // Parses a whole file text (strict JSON; members other than "pairs", and
  // fields of a pair other than "k" and "v", are skipped; "pairs" given twice
  // adds both lists). Never throws. On failure gives nothing and sets `error`
  // to the reader's message, "parse error: ..." for text that is not JSON and
  // "invalid saved-data record: ..." for another shape; it names the kind of
  // fault but never quotes the file's content.
  static std::optional<SavedDataParserPairs> Parse(const std::string& text, std::string* error);

  // The pairs as a map in file order; a key given twice keeps its first slot
  // and its last value.
  OrderedStringMap ToDictionary() const;
};

}  // namespace WimoWORKS
