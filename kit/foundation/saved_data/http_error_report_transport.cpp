/*
 * Records each report through the base class, then sends it if a host is configured.
 */
#include "kit/foundation/saved_data/http_error_report_transport.h"

#include "engine/net/publisher_hosts.h"
#include "engine/net/web_request.h"

namespace WimoWORKS {

void HttpErrorReportTransport::Get(const std::string& path_and_query) {
  ErrorReportTransport::Get(path_and_query);
  std::string host = engine::PublisherHosts::Get().web_api;
  // Without a host the report stays recorded but nothing goes out.
  if (host.empty()) return;
  engine::WebRequest request = engine::WebRequest::Get(host + path_and_query);
  request.SetTimeout(30);
  request.Send();
}

}  // namespace WimoWORKS
