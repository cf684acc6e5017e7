#pragma once
// The facade of the operating system's tracking-authorisation request. This
// platform has none: each call only keeps its callback, which is never
// called. Main thread.

#include <functional>
#include <string>

#include "engine/core/static_reset.h"

namespace WimoWORKS {

class ATTRequest {
 public:
  // Back to the state at process start (registered for the test world).
  static void Reset();
  static inline const bool reset_registered_ = engine::RegisterStaticReset(&Reset);
  using Callback = std::function<void(const std::string& status)>;

  static constexpr const char* ATT_MESSAGE =
      "By allowing tracking, we'll be able to continue developing the game and improving your "
      "in-game experience, including better tailored-ads";
  static constexpr const char* ATT_CALLBACK_AUTHORIZED =
      "ATTrackingManagerAuthorizationStatusAuthorized";
  static constexpr const char* ATT_CALLBACK_DENIED = "ATTrackingManagerAuthorizationStatusDenied";
  static constexpr const char* ATT_CALLBACK_RESTRICTED =
      "ATTrackingManagerAuthorizationStatusRestricted";
  static constexpr const char* ATT_CALLBACK_NOT_DETERMINED =
      "ATTrackingManagerAuthorizationStatusNotDetermined";
  static constexpr const char* ATT_CALLBACK_IOS_LOWER_THAN_14 = "iOSVersionLowerThan14";
  static constexpr const char* ATT_CALLBACK_NOT_SUPPORTED = "ATTrackingManagerNotSupported";

  static inline Callback att_request_response;
  static inline Callback att_status_response;

  static void Request(Callback callback);
  static void GetStatus(Callback callback);
};

}  // namespace WimoWORKS
