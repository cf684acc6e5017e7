/*
 * Passes ad impressions on to SingularWrapper and turns the optional impression record into a
 * revenue report sent straight to the SDK. Init creates the single tracker and enters it in the
 * two AnalyticsHelper lists, through which the track methods are reached.
 */
#include "kit/analytics/singular_ad_tracking.h"

#include "engine/sdk/singular/singular_sdk.h"
#include "kit/analytics/analytics_helper.h"
#include "kit/analytics/singular_wrapper.h"
#include "kit/foundation/wimo_logger.h"

using WimoWORKS::AnalyticsHelper;
using WimoWORKS::SingularWrapper;

void SingularAdTracking::Init() {
  if (!instance) instance = std::make_unique<SingularAdTracking>();
  // Ownership stays with instance, so the tracker must outlive its use through either list.
  AnalyticsHelper::onTrackAdDayImpressionEvents.push_back(instance.get());
  AnalyticsHelper::onTrackAdImpressionEvents.push_back(instance.get());
}

void SingularAdTracking::Reset() {
  instance.reset();
}

void SingularAdTracking::TrackAdImpressionEvent(const std::string& ad_network_title,
                                                const std::string& ad_type,
                                                const std::string& ad_impression_count,
                                                const std::optional<std::string>& /*keyword*/,
                                                const WimoWORKS::ImpressionData* d) {
  // Goes first, so an impression without a record still produces its event; the wrapper itself
  // drops the event until the SDK is started.
  SingularWrapper::TrackAdImpressionEvent(ad_network_title, ad_type, ad_impression_count);
  if (!d) return;
  auto* sdk = engine::sdk::singular::SingularSDK::Instance();
  if (!SingularWrapper::is_initialized() || !sdk) {
    WimoWORKS::Logging::WimoLogger::Log(
        "SingularAdTracking: ad revenue not reported, Singular is not initialized");
    return;
  }
  // Platform, currency and value go into every report, with absent texts as empty strings.
  engine::sdk::singular::SingularAdData data(d->ad_platform.value_or(""), d->currency.value_or(""),
                                             d->value);
  // An empty text counts as absent, so the optional fields below are set only when they carry
  // something.
  auto present = [](const std::optional<std::string>& v) { return v && !v->empty(); };
  if (present(d->ad_unit_id)) data.WithAdUnitId(*d->ad_unit_id);
  if (present(d->ad_unit_name)) data.WithAdUnitName(*d->ad_unit_name);
  if (present(d->impression_id)) data.WithImpressionId(*d->impression_id);
  if (present(d->ad_source)) data.WithNetworkName(*d->ad_source);
  if (present(d->ad_placement)) data.WithAdPlacmentName(*d->ad_placement);
  if (present(d->ad_format)) data.WithAdType(*d->ad_format);
  sdk->AdRevenue(data);
}

void SingularAdTracking::TrackAdDayImpressionEvents(int days_since_install,
                                                    const std::string& /*network*/,
                                                    const std::string& /*ad_type*/,
                                                    const std::string& count) {
  // Network and type are dropped because the first-day events depend on the day and the count
  // alone.
  SingularWrapper::TrackAdFirst24hImpressions(days_since_install, count);
}
