// Messages of the native tools library: an event message, the asynchronous
// storage answer it may carry, and install-tracker records (one, or the list
// the library answers for a target). Each reader either gives a value or a
// reason; a value written back reads again as the same value.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/tasks.h"
#include "fuzz_check.h"
#include "kit/foundation/tools/install_tracker_data.h"
#include "kit/foundation/tools/utils.h"
#include "kit/foundation/tools/wimo_tools_async_data.h"

using namespace WimoWORKS;
using Tools::Utils;
using Tools::WimoToolsAsyncData;

namespace {

nlohmann::json OptionalText(const std::optional<std::string>& s) {
  return s ? nlohmann::json(*s) : nlohmann::json(nullptr);
}

void CheckAsyncAnswer(const std::string& text) {
  std::string error;
  auto answer = WimoToolsAsyncData::FromJson(text, &error);
  if (!answer) {
    FUZZ_CHECK(!error.empty());
    return;
  }
  nlohmann::json j = {{"operation", answer->operation},
                      {"key", answer->key},
                      {"value", OptionalText(answer->value)}};
  auto again = WimoToolsAsyncData::FromJson(j.dump());
  FUZZ_CHECK(again && again->operation == answer->operation && again->key == answer->key &&
             again->value == answer->value);
}

void CheckTrackerRecord(const InstallTrackerData& r) {
  std::string written = r.ToJson();
  auto again = InstallTrackerData::FromJson(written);
  FUZZ_CHECK(again.has_value());
  FUZZ_CHECK(again->ToJson() == written);
  FUZZ_CHECK(again->Source() == r.Source() && again->Timestamp() == r.Timestamp());
  // The source's parts read as texts and numbers whatever it holds.
  (void)r.SourceBundleId();
  (void)r.SourceVersion();
  (void)r.SourceABTestId();
  (void)r.SourceABTestVariantId();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool main_thread = [] {
    engine::MainThread::SetMainThread();  // skipped records are logged, not queued
    return true;
  }();
  (void)main_thread;
  std::string text(reinterpret_cast<const char*>(data), size);
  std::string error;

  auto message = Utils::ParseEventJson(text, &error);
  if (message) {
    nlohmann::json j = {{"key", OptionalText(message->key)},
                        {"value", OptionalText(message->value)}};
    auto again = Utils::ParseEventJson(j.dump());
    FUZZ_CHECK(again && again->key == message->key && again->value == message->value);
    if (message->value) CheckAsyncAnswer(*message->value);
  } else {
    FUZZ_CHECK(!error.empty());
  }
  CheckAsyncAnswer(text);

  error.clear();
  if (auto record = InstallTrackerData::FromJson(text, &error))
    CheckTrackerRecord(*record);
  else
    FUZZ_CHECK(!error.empty());

  error.clear();
  if (auto list = InstallTrackerData::ListFromJson(text, &error)) {
    FUZZ_CHECK(list->size() <= nlohmann::json::parse(text, nullptr, false).size());
    for (const InstallTrackerData& r : *list) CheckTrackerRecord(r);
  } else {
    FUZZ_CHECK(!error.empty());
  }
  return 0;
}
