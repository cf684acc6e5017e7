// App configuration document: only JSON text is read, and a document that
// parses is written back and reads again as the same records (the same text
// once more).

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "fuzz_check.h"
#include "kit/foundation/config/app_config_data.h"

using namespace WimoWORKS;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  auto first = AppConfigData::Parse(text, &error);
  if (!first) {
    FUZZ_CHECK(!error.empty());
    return 0;
  }
  FUZZ_CHECK(nlohmann::json::accept(text));
  std::string written = first->ToJson();
  auto again = AppConfigData::Parse(written, &error);
  FUZZ_CHECK(again.has_value());
  FUZZ_CHECK(again->ToJson() == written);
  return 0;
}
