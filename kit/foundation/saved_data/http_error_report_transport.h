#pragma once
// The error-report transport the game runs with: records like the default
// one, and sends each report as a GET to the web API host of the publisher
// settings. Fire and forget: nobody waits for the answer.

#include "kit/foundation/saved_data/error_report_transport.h"

namespace WimoWORKS {

class HttpErrorReportTransport : public ErrorReportTransport {
 public:
  void Get(const std::string& path_and_query) override;
};

}  // namespace WimoWORKS
