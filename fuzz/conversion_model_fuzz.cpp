// Conversion model text from the own ad network's library: any text gives a
// model or null without an exception, and a model's text form reads back as
// the same model.

#include <cstdint>
#include <cstdio>
#include <exception>
#include <memory>
#include <string>

#include "fuzz_check.h"
#include "kit/ads/networks/wimo_ads/conversion_model.h"

using WimoWORKS::ConversionLevel;
using WimoWORKS::ConversionModel;

namespace {

bool Same(const ConversionModel& a, const ConversionModel& b) {
  if (a.name != b.name || a.keyword != b.keyword || a.ad_type != b.ad_type) return false;
  if (a.levels.has_value() != b.levels.has_value()) return false;
  if (!a.levels) return true;
  if (a.levels->size() != b.levels->size()) return false;
  for (size_t i = 0; i < a.levels->size(); ++i) {
    const ConversionLevel& x = (*a.levels)[i];
    const ConversionLevel& y = (*b.levels)[i];
    if (x.keyword != y.keyword || x.link != y.link) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  try {
    std::shared_ptr<ConversionModel> model = ConversionModel::FromJson(text);
    if (!model) return 0;
    std::shared_ptr<ConversionModel> again = ConversionModel::FromJson(model->ToString());
    FUZZ_CHECK(again != nullptr);
    FUZZ_CHECK(Same(*model, *again));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "threw: %s\n", e.what());
    FUZZ_CHECK(false);
  }
  return 0;
}
