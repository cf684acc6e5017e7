/*
 * Keeps one callback per kind of call; a second Request or GetStatus replaces the callback of the
 * one before.
 */
#include "kit/foundation/privacy/att_request.h"

namespace WimoWORKS {

void ATTRequest::Request(Callback callback) {
  att_request_response = std::move(callback);
}

void ATTRequest::GetStatus(Callback callback) {
  att_status_response = std::move(callback);
}

void ATTRequest::Reset() {
  att_request_response = nullptr;
  att_status_response = nullptr;
}

}  // namespace WimoWORKS
