#pragma once
// Where the kit's error reports to the publisher's web API go. A report is
// one HTTP GET of a path with its query ("/v3/insert/temp_event?..."), sent
// without waiting for or reading the answer. The transport owns the host.
//
// Until the engine's HTTP client is wired in, the installed transport is this
// base class, which records each request and sends nothing. A subclass that
// sends overrides Get. Get may be called from any thread.

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/static_reset.h"

namespace WimoWORKS {

class ErrorReportTransport {
 public:
  virtual ~ErrorReportTransport() = default;

  virtual void Get(const std::string& path_and_query);

  // What this transport was asked to send, oldest first.
  std::vector<std::string> Sent() const;

  // The transport in use (never null). Any thread.
  static std::shared_ptr<ErrorReportTransport> Current();
  // Installs a transport; null puts a fresh recording one back.
  static void Set(std::shared_ptr<ErrorReportTransport> transport);
  // Back to a fresh recorder (registered for the test world).
  static void Reset() { Set(nullptr); }
  static inline const bool reset_registered_ = engine::RegisterStaticReset(&Reset);

 private:
  mutable std::mutex mu_;
  std::vector<std::string> sent_;
};

}  // namespace WimoWORKS
