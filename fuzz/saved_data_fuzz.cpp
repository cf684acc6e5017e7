// Saved-data file text: a record that parses is written back by the store's
// own generator and reads again as the same pairs; only JSON text is read;
// the read straight into a store (padded or not) agrees with the record.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "kit/foundation/saved_data/saved_data.h"
#include "kit/foundation/saved_data/saved_data_parser_pairs.h"

using namespace WimoWORKS;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  std::string error;
  auto first = SavedDataParserPairs::Parse(text, &error);
  // Never laxer than a strict JSON parser.
  if (first) FUZZ_CHECK(nlohmann::json::accept(text));
  std::string room = text + std::string(SavedDataParserPairs::kReadPadding, '"');
  for (bool padded : {false, true}) {
    std::string store_error;
    size_t count = 0;
    auto store = SavedDataParserPairs::ParseStore(std::string_view(room).substr(0, size),
                                                  &store_error, &count, padded);
    FUZZ_CHECK(store.has_value() == first.has_value());
    if (!store) {
      FUZZ_CHECK(store_error == error);
      continue;
    }
    FUZZ_CHECK(count == first->pairs.size());
    FUZZ_CHECK(store->Items() == first->ToDictionary().Items());
  }
  if (!first) {
    FUZZ_CHECK(!error.empty());
    return 0;
  }
  SavedData::PairSet set;
  for (auto& p : first->pairs) set.emplace_back(p.k, p.v);
  std::string written = SavedData::GenerateJSON(set);
  for (const std::string& out : {written, SavedData::PadFileText(written)}) {
    std::string again_error;
    auto again = SavedDataParserPairs::Parse(out, &again_error);
    FUZZ_CHECK(again.has_value());
    FUZZ_CHECK(again->pairs.size() == first->pairs.size());
    for (size_t i = 0; i < first->pairs.size(); ++i) {
      FUZZ_CHECK(again->pairs[i].k == first->pairs[i].k);
      FUZZ_CHECK(again->pairs[i].v == first->pairs[i].v);
    }
  }
  return 0;
}
