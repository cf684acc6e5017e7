/*
 * Shows one ad and its network in a row that polls instead of listening for changes. Init stores
 * the ad, and Update then rebuilds the text and both button looks from its current state. The
 * click handlers change the network or show the ad without touching the labels, so their effect
 * appears at the next Update.
 */
#include "kit/console/tabs/ad_service_data.h"

#include <charconv>

#include "kit/ads/ad_service.h"
#include "kit/ads/ad_services.h"
#include "kit/foundation/culture_info.h"

namespace WimoWORKS {

namespace {

// A 32-bit int needs at most 11 characters, as in -2147483648, so 16 are enough. to_chars writes
// no terminator; r.ptr marks the end.
void AppendInt(std::string& out, int value) {
  char digits[16];
  const auto r = std::to_chars(digits, digits + sizeof digits, value);
  out.append(digits, r.ptr);
}

void SetText(engine::Text* label, const char* text) {
  if (label && label->text != text) label->text = text;
}

void SetColor(engine::Graphic* graphic, const engine::Color& color) {
  if (graphic && !(graphic->color == color)) graphic->color = color;
}

// The shared adapter of the ad services that is `service`.
std::shared_ptr<AdService> Shared(const AdService* service) {
  // AdData gives a plain pointer while active_service needs shared ownership, so the owner is
  // looked up in both lists; a service in neither gives null.
  for (const auto& s : AdServices::ad_services)
    if (s.get() == service) return s;
  for (const auto& s : AdServices::unintialized_ad_services)
    if (s.get() == service) return s;
  return nullptr;
}

}  // namespace

void AdServiceData::Awake() {
  // BuildText clears and refills this same buffer, so its capacity is reused from frame to frame.
  text_.reserve(256);
  show_click_ =
      ScopedConnection::To(show_ad_button.get(), &engine::Button::onClick, [this] { ShowAd(); });
  toggle_click_ = ScopedConnection::To(toggle_button.get(), &engine::Button::onClick,
                                       [this] { TogleAdService(); });
}

void AdServiceData::OnDestroy() {
  show_click_.Reset();
  toggle_click_.Reset();
}

void AdServiceData::Init(const std::shared_ptr<AdData>& ad) {
  ad_data = ad;
  UpdateText();
}

void AdServiceData::Update() {
  if (!ad_data) return;
  UpdateText();
  UpdateAdStateButton();
  UpdateEnableButtonState();
}

// For a loaded ad of type "video" with max_attempts 5 and attempt 2, the text after the title
// reads ", type: video, max load attempts: 5, loads left: 3, next load: 0.00s."
void AdServiceData::BuildText(const AdData& ad, std::string& out) {
  out.clear();
  if (ad.ad_service && ad.ad_service->title) out += *ad.ad_service->title;
  out += ", type: ";
  out += ad.type;
  out += ", max load attempts: ";
  // A negative maximum means no limit and bypasses the subtraction below.
  const bool unlimited = ad.max_attempts < 0;
  if (unlimited)
    out += "unlimited";
  else
    AppendInt(out, ad.max_attempts);
  out += ", loads left: ";
  if (unlimited)
    out += "unlimited";
  else
    AppendInt(out, ad.attempt < 0 ? ad.max_attempts : ad.max_attempts - ad.attempt);
  out += ", next load: ";
  // Only an empty ad has a load ahead of it. With 3 of 3 attempts used, an empty ad shows "next
  // session".
  if (ad.state != AdData::STATE_EMPTY) {
    out += "0.00s";
  } else if (unlimited || ad.max_attempts - ad.attempt >= 1) {
    out += CultureInfo::CurrentCulture().FormatCustom(ad.preload_timeout, "0.##");
    out += 's';
  } else {
    out += "next session";
  }
  out += '.';
}

void AdServiceData::UpdateText() {
  if (!ad_data) return;
  BuildText(*ad_data, text_);
  if (title_text && title_text->text != text_) title_text->text = text_;
}

void AdServiceData::UpdateAdStateButton() {
  if (!ad_data || !ad_state_button_text || !ad_state_button_image) return;
  switch (ad_data->state) {
    case AdData::STATE_EMPTY:
      SetText(ad_state_button_text.get(), "Empty");
      SetColor(ad_state_button_image.get(), kWhite);
      break;
    case AdData::STATE_LOADING:
      SetText(ad_state_button_text.get(), "Loading");
      SetColor(ad_state_button_image.get(), kYellow);
      break;
    case AdData::STATE_LOADED:
      SetText(ad_state_button_text.get(), "Loaded");
      SetColor(ad_state_button_image.get(), kGreen);
      break;
    // An unknown state leaves the previous text and colour in place.
    default:
      break;
  }
}

void AdServiceData::UpdateEnableButtonState() {
  if (!ad_data) return;
  const bool enabled =
      ad_data->ad_service && ad_data->ad_service->state == AdService::STATE_ENABLED;
  // The text names what a click will do, not the current state; an ad without a service reads as
  // not enabled.
  SetText(disable_button_text.get(), enabled ? "Disable" : "Enable");
  SetColor(disable_button_image.get(), enabled ? kWhite : kRed);
}

void AdServiceData::TogleAdService() {
  if (!ad_data || !ad_data->ad_service) return;
  AdService* service = ad_data->ad_service;
  // Any state other than enabled becomes enabled.
  service->state = service->state == AdService::STATE_ENABLED ? AdService::STATE_DISABLED
                                                              : AdService::STATE_ENABLED;
}

void AdServiceData::ShowAd() {
  if (!ad_data || !ad_data->ad_service || ad_data->state != AdData::STATE_LOADED) return;
  AdService* service = ad_data->ad_service;
  // When the service refuses, the active service and location stay as they were.
  if (!service->ShowAd(ad_data)) return;
  AdServices::active_service = Shared(service);
  // The ad refers to its location weakly, so this becomes null if the location is gone.
  service->location_showing = ad_data->ad_location.lock();
}

}  // namespace WimoWORKS
