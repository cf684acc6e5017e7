#pragma once
// The SuperAwesome SDK's event codes, as its callbacks deliver them.

namespace WimoWORKS {

enum class SAEvent : int {
  adLoaded = 0,
  adEmpty = 1,
  adFailedToLoad = 2,
  adAlreadyLoaded = 3,
  adShown = 4,
  adFailedToShow = 5,
  adClicked = 6,
  adEnded = 7,
  adClosed = 8,
  adPaused = 9,
  adPlaying = 10,
};

}  // namespace WimoWORKS
