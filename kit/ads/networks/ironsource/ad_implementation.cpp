/*
 * Sends the single impression report of a show from whichever comes first, the SDK's impression
 * data or a timer started at display. Both paths move to the main thread, meet in TryTrackEvent
 * and compete for one flag, so the second finds it cleared and does nothing. Callbacks hold weak
 * pointers, so one that arrives after the wrapper is gone is dropped.
 */
#include "kit/ads/networks/ironsource/ad_implementation.h"

#include <algorithm>
#include <cctype>

#include "engine/core/tasks.h"
#include "engine/core/timers.h"
#include "kit/ads/networks/ironsource/impression_data_extensions.h"
#include "kit/ads/networks/ironsource/iron_source_wrapper.h"
#include "kit/foundation/diagnostics/sdk_debug.h"
#include "kit/foundation/executor/main_thread_executor.h"

namespace WimoWORKS::IronSourceMediation {

namespace is = engine::sdk::ironsource;

namespace {

// Compares without regard to case, so "REWARDED_VIDEO" equals "rewarded_video"; different lengths
// never match. The casts are needed because tolower is undefined for negative char values.
bool SameFormat(const std::string& a, const std::string& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) ==
           std::tolower(static_cast<unsigned char>(y));
  });
}

}  // namespace

AdImplementation::AdImplementation(std::string ad_unit_id, IronSourceWrapper* ad_service,
                                   std::shared_ptr<is::IronSourceSdk> sdk)
    : adUnitId(std::move(ad_unit_id)), adService(ad_service), sdk_(std::move(sdk)) {}

AdImplementation::~AdImplementation() {
  if (impression_handle_ && sdk_) sdk_->OnImpressionDataReady.Remove(impression_handle_);
}

void AdImplementation::Start() {
  // A second call returns here, as a second subscription would overwrite the handle and leave the
  // first one impossible to remove.
  if (!sdk_ || impression_handle_) return;
  // Raised on any thread: the handler reaches this wrapper only through the
  // main thread, and only while it lives.
  std::weak_ptr<AdImplementation> weak = weak_from_this();
  impression_handle_ = sdk_->OnImpressionDataReady.Add([weak](const is::ImpressionData& data) {
    // The record is copied into the task, since the reference may no longer be valid when the task
    // runs.
    OnMainThread([weak, data] {
      if (auto self = weak.lock()) self->OnImpressionReadyEvent(data);
    });
  });
}

bool AdImplementation::CanTrackImpressionEvent() {
  const bool value = canTrackImpressionEvent;
  canTrackImpressionEvent = false;
  return value;
}

// Any type other than video and banner, an empty one included, counts as interstitial.
std::string AdImplementation::SdkFormatOf(const std::string& ad_type) {
  if (ad_type == AdData::TYPE_VIDEO) return is::AdFormats::kRewardedVideo;
  if (ad_type == AdData::TYPE_BANNER) return is::AdFormats::kBanner;
  return is::AdFormats::kInterstitial;
}

void AdImplementation::OnAdDisplayed(const std::string& type) {
  std::weak_ptr<AdImplementation> weak = weak_from_this();
  // The floating divisor turns milliseconds into seconds without truncation: 1000 gives 1.0, and
  // 1500 would give 1.5.
  engine::Timers::After(IMPRESSION_WAIT_TIME_MS / 1000.0, [weak, type] {
    OnMainThread([weak, type] {
      if (auto self = weak.lock()) self->TryTrackEvent(type, nullptr);
    });
  });
}

void AdImplementation::OnImpressionReadyEvent(const is::ImpressionData& data) {
  impressionData = Extensions::ImpressionDataExtensions::ToBaseImpressionData(data);
  // Data of another format (a banner's during an interstitial) must not use
  // up this wrapper's report: it waits for its own data or the fallback.
  const std::string format = data.AdFormat.value_or("");
  // A record that names no format is accepted as this wrapper's own.
  if (!format.empty() && !SameFormat(format, SdkFormatOf(adType))) return;
  TryTrackEvent(adType, &*impressionData);
}

// Null data marks the fallback report. The flag is cleared before anything is sent, and an unarmed
// call returns without touching adService.
void AdImplementation::TryTrackEvent(const std::string& type, const ImpressionData* data) {
  if (!CanTrackImpressionEvent()) return;
  SDKDebug::Log(SDKDebug::ServiceName::IronSourceMediation,
                "IronSource Mediation: AdImplementation tracking impression event for " + type +
                    ", Impression Data is null: " + (data ? "False" : "True"));
  adService->TrackEvent(AdService::EVENT_SHOW, adService->location_showing.get(), type, data, true);
}

void AdImplementation::OnMainThread(std::function<void()> fn) {
  if (MainThreadExecutor* executor = MainThreadExecutor::Instance())
    executor->Execute(std::move(fn));
  else
    engine::MainThread::Post(std::move(fn));
}

// Only the first {0} is replaced, and its three characters make up the 3 below; text without one
// comes back unchanged.
std::string AdImplementation::Line(const std::string& text, const std::string& info) {
  std::string out = text;
  const size_t at = out.find("{0}");
  if (at != std::string::npos) out.replace(at, 3, info);
  return out;
}

}  // namespace WimoWORKS::IronSourceMediation
