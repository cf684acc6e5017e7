/*
 * Pairs an event number with an optional text; neither the constructor nor the setters check them,
 * so keeping the two in agreement is up to the caller.
 */
#pragma once
// The payload of every event of the own ad network's facade: which callback
// came and the native message text that came with it, unchanged.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace WimoWORKS::Ads {

class WimoAdsEvent {
 public:
  // The numbers follow the order of WimoAdsIOS::Slots(): REWARDED_VIDEO_NOFILL is 20, and
  // Slots()[20] is OnRewardedVideoNoFillCallback. Change both places together.
  enum class EventId : int32_t {
    INTERSTITIAL_LOADED = 0,
    INTERSTITIAL_OPENED = 1,
    INTERSTITIAL_CLICKED = 2,
    INTERSTITIAL_CLOSED = 3,
    INTERSTITIAL_NOFILL = 4,
    INTERSTITIAL_ERROR = 5,
    INTERSTITIAL_CACHED = 6,
    INTERSTITIAL_VIDEO_LOADED = 7,
    INTERSTITIAL_VIDEO_OPENED = 8,
    INTERSTITIAL_VIDEO_CLOSED = 9,
    INTERSTITIAL_VIDEO_COMPLETED = 10,
    INTERSTITIAL_VIDEO_CLICKED = 11,
    INTERSTITIAL_VIDEO_NOFILL = 12,
    INTERSTITIAL_VIDEO_ERROR = 13,
    INTERSTITIAL_VIDEO_CACHED = 14,
    REWARDED_VIDEO_LOADED = 15,
    REWARDED_VIDEO_OPENED = 16,
    REWARDED_VIDEO_CLOSED = 17,
    REWARDED_VIDEO_COMPLETED = 18,
    REWARDED_VIDEO_CLICKED = 19,
    REWARDED_VIDEO_NOFILL = 20,
    REWARDED_VIDEO_ERROR = 21,
    REWARDED_VIDEO_CACHED = 22,
    PLAYABLE_LOADED = 23,
    PLAYABLE_OPENED = 24,
    PLAYABLE_CLOSED = 25,
    PLAYABLE_COMPLETED = 26,
    PLAYABLE_CLICKED = 27,
    PLAYABLE_NOFILL = 28,
    PLAYABLE_ERROR = 29,
    PLAYABLE_CACHED = 30,
    PANEL_LOADED = 31,
    PANEL_SHOW = 32,
    PANEL_CLICK = 33,
    PANEL_NOFILL = 34,
    PANEL_ERROR = 35,
    PODUCTION_APP_ID_REQUEST = 36,
    CONVERSION_MODEL_UPDATE = 37,
    LOGGED_MESSAGE = 38,
  };

  // The text is taken by value and moved, so a temporary is stored without a copy.
  WimoAdsEvent(EventId _id, std::optional<std::string> _data) : id_(_id), data_(std::move(_data)) {}

  EventId id() const { return id_; }
  void set_id(EventId v) { id_ = v; }
  // No text and an empty text are different states here. The reference points into this event, so
  // copy the text if it must outlive the event or the next set_data.
  const std::optional<std::string>& data() const { return data_; }
  void set_data(std::optional<std::string> v) { data_ = std::move(v); }

 private:
  EventId id_;
  std::optional<std::string> data_;
};

}  // namespace WimoWORKS::Ads
