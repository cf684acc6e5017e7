#pragma once
// The panel ad's offset handed to the own ad network when it shows a panel.

namespace WimoWORKS {

struct AdOffset {
  int x = 0;
  int y = 0;
  static AdOffset GetDefault() { return AdOffset{0, 0}; }
};

}  // namespace WimoWORKS
