#pragma once
// The record of the saved-data file: {"pairs":[{"k":..,"v":..},..]}.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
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
  static std::optional<SavedDataParserPairs> Parse(std::string_view text, std::string* error);
  // Bytes past the end of a `padded` text that ParseStore may read (whatever
  // they hold); an unpadded text is copied first.
  static constexpr std::size_t kReadPadding = 64;

  // Parse, straight into a store: the pairs as ToDictionary gives them, their
  // text held in the store's blocks. `pair_count` gets the number of pairs
  // read (a key given twice counts twice).
  static std::optional<OrderedStringMap> ParseStore(std::string_view text, std::string* error,
                                                    std::size_t* pair_count = nullptr,
                                                    bool padded = false);

  // The pairs as a map in file order; a key given twice keeps its first slot
  // and its last value.
  OrderedStringMap ToDictionary() const;
};

}  // namespace WimoWORKS
