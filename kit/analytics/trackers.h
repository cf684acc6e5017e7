#pragma once
// Flags naming an ad tracker; a mask is their sum (7 = all).

namespace WimoWORKS {

enum class Trackers : int { firebase = 1, singular = 2, wimopulse = 4 };

}  // namespace WimoWORKS
