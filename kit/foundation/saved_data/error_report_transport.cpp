/*
 * Holds one replaceable transport for the process: g_mu guards which one is installed, and each
 * transport's mu_ guards its own list of requests.
 */
#include "kit/foundation/saved_data/error_report_transport.h"

namespace WimoWORKS {

namespace {
std::mutex g_mu;
std::shared_ptr<ErrorReportTransport>& Slot() {
  static std::shared_ptr<ErrorReportTransport> slot = std::make_shared<ErrorReportTransport>();
  return slot;
}
}  // namespace

void ErrorReportTransport::Get(const std::string& path_and_query) {
  std::lock_guard<std::mutex> l(mu_);
  sent_.push_back(path_and_query);
}

std::vector<std::string> ErrorReportTransport::Sent() const {
  std::lock_guard<std::mutex> l(mu_);
  return sent_;
}

std::shared_ptr<ErrorReportTransport> ErrorReportTransport::Current() {
  std::lock_guard<std::mutex> l(g_mu);
  // Returned as a shared pointer copied under the lock, so a transport in use on one thread
  // survives a Set on another.
  return Slot();
}

void ErrorReportTransport::Set(std::shared_ptr<ErrorReportTransport> transport) {
  std::lock_guard<std::mutex> l(g_mu);
  Slot() = transport ? std::move(transport) : std::make_shared<ErrorReportTransport>();
}

}  // namespace WimoWORKS
