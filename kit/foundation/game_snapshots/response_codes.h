#pragma once
// The status texts of the saved-data manager's replies (compared exactly).

namespace WimoWORKS {

struct ResponseCodes {
  static constexpr const char* STATUS_SUCCESS = "success";
  static constexpr const char* STATUS_FAILED = "failed";
  static constexpr const char* STATUS_UNAUTHENTICATED = "unauthenticated";
};

}  // namespace WimoWORKS
