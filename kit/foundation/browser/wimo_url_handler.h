#pragma once
// Hands a URL to the platform's own opener (system browser or store), not the
// in-app browser. Main thread.

#include <string>

namespace WimoWORKS {

class WimoURLHandler {
 public:
  static void OpenAppStore(const std::string& url);
};

}  // namespace WimoWORKS
