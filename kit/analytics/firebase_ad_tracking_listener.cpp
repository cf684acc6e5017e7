/*
 * Turns the helper's impression and day callbacks into FirebaseWrapper events. Init registers one
 * shared listener in both of the helper's lists. An impression gives the gated "ad_finished" event
 * and, when a revenue record came with it, the direct "ad_impression" event. Day callbacks give
 * the day event and the first-day milestones. Waiting for the SDK is left to the wrapper, so
 * callbacks may arrive before it is ready.
 */
#include "kit/analytics/firebase_ad_tracking_listener.h"

#include <algorithm>
#include <string_view>

#include "kit/analytics/analytics_helper.h"
#include "kit/analytics/firebase_wrapper.h"

using WimoWORKS::AnalyticsHelper;
using WimoWORKS::FirebaseWrapper;

namespace {
// Sorted, for the binary search.
constexpr std::string_view kCurrencies[] = {
    "AED", "ANG", "ARS", "AUD", "AZN", "BAM", "BBD", "BDT", "BGN", "BHD", "BND", "BOB", "BRL",
    "BWP", "CAD", "CHF", "CLP", "CNY", "COP", "CZK", "DKK", "DOP", "DZD", "EGP", "EUR", "FJD",
    "GBP", "GHS", "GTQ", "HKD", "HNL", "HRK", "HUF", "IDR", "ILS", "INR", "ISK", "JMD", "JOD",
    "JPY", "KES", "KRW", "KWD", "KYD", "KZT", "LBP", "LKR", "LTL", "MAD", "MDL", "MKD", "MMK",
    "MRO", "MUR", "MVR", "MXN", "MYR", "NAD", "NGN", "NIO", "NOK", "NPR", "NZD", "OMR", "PEN",
    "PGK", "PHP", "PKR", "PLN", "PYG", "QAR", "RON", "RSD", "RUB", "SAR", "SCR", "SEK", "SGD",
    "SLL", "SRD", "THB", "TND", "TRY", "TTD", "TWD", "TZS", "UAH", "UGX", "USD", "UYU", "UZS",
    "VEF", "VND", "XAF", "XOF", "YER", "ZAR", "ZMW"};
// Checks the number of codes but not their order. A code put in the wrong place compiles, yet
// binary_search may then miss it or its neighbours and report "USD" instead.
static_assert(std::size(kCurrencies) == 98);
}  // namespace

// Meant to run once per start: a repeated call keeps the same listener but appends it to both
// lists again, and each event would then arrive twice.
void FirebaseAdTrackingListener::Init() {
  if (!instance) instance = std::make_unique<FirebaseAdTrackingListener>();
  AnalyticsHelper::onTrackAdDayImpressionEvents.push_back(instance.get());
  AnalyticsHelper::onTrackAdImpressionEvents.push_back(instance.get());
}

// The helper's lists hold plain pointers to this listener, so they have to be cleared as well
// before another ad is tracked.
void FirebaseAdTrackingListener::Reset() {
  instance.reset();
}

void FirebaseAdTrackingListener::TrackAdImpressionEvent(
    const std::string& ad_network_title, const std::string& ad_type,
    const std::string& ad_impression_count, const std::optional<std::string>& /*keyword*/,
    const WimoWORKS::ImpressionData* d) {
  FirebaseWrapper::TrackAdImpressionEvent(ad_network_title, ad_type, ad_impression_count, d);
  if (!d) return;
  // Sent as a direct event, so the configuration gate does not drop it as it can drop
  // "ad_finished". Absent text fields become empty strings, which keeps the set of parameters the
  // same for each record.
  FirebaseWrapper::LogDirectEvent("ad_impression", {{"ad_platform", d->ad_platform.value_or("")},
                                                    {"ad_source", d->ad_source.value_or("")},
                                                    {"ad_unit_name", d->ad_unit_name.value_or("")},
                                                    {"ad_format", d->ad_format.value_or("")},
                                                    {"currency", GetFirebaseCurrency(d->currency)},
                                                    {"value", d->value}});
}

void FirebaseAdTrackingListener::TrackAdDayImpressionEvents(int days_since_install,
                                                            const std::string& /*network*/,
                                                            const std::string& /*ad_type*/,
                                                            const std::string& count) {
  // Both calls are made for each day callback; the second one itself ignores days after the first.
  FirebaseWrapper::TrackAdImpressionDay(std::to_string(days_since_install));
  FirebaseWrapper::TrackAdFirst24hImpressions(days_since_install, count);
}

std::string FirebaseAdTrackingListener::GetFirebaseCurrency(
    const std::optional<std::string>& currency) {
  if (!currency) return DEFAULT_CURRENCY;
  std::string upper = *currency;
  // Only ASCII letters are changed, so the result does not depend on the locale: "eur" becomes
  // "EUR" and is accepted, while "EURO" matches no code and gives "USD". The amount sent beside it
  // is not converted.
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  if (std::binary_search(std::begin(kCurrencies), std::end(kCurrencies), std::string_view(upper)))
    return upper;
  return DEFAULT_CURRENCY;
}
