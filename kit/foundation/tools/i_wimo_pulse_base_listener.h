#pragma once
// What the analytics client's connector offers to code that must not depend
// on the client. TO BE COMPLETED (analytics dispatcher and listener proxy):
// the other reporting operations.

#include <string>

namespace WimoWORKS {
class InstallTrackerData;
}

class IWimoPulseBaseListener {
 public:
  virtual ~IWimoPulseBaseListener() = default;
  virtual void TrackConfigLoaded(const std::string& _source, int _loadTime) = 0;
  virtual void TrackInstall(const WimoWORKS::InstallTrackerData& data) = 0;
};
