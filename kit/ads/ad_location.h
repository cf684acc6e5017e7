#pragma once
// The placement keywords the game passes to the ad services.

#include "kit/ads/ad_location_keyword.h"

namespace WimoWORKS {

class AdLocation {
 public:
  static inline const AdLocationKeyword KEYWORD_START{"start"};
  static inline const AdLocationKeyword KEYWORD_BETWEEN_SCENES{"between_scenes"};
  static inline const AdLocationKeyword KEYWORD_BRANCH_END{"forced"};
  static inline const AdLocationKeyword KEYWORD_MAIN_MAP_PANEL{"main_map_panel"};
  static inline const AdLocationKeyword KEYWORD_MAP_PANEL{"map_panel"};
  static inline const AdLocationKeyword KEYWORD_MOVIE_THEATER{"movie_theater"};
  static inline const AdLocationKeyword KEYWORD_DOUBLE_COINS{"double_coins"};
  static inline const AdLocationKeyword KEYWORD_REWARD_COINS{"reward_coins"};
  static inline const AdLocationKeyword KEYWORD_TOOL_UNLOCK{"tool_unlock"};
  static inline const AdLocationKeyword KEYWORD_PURCHASE_BRANCH{"purchase_branch"};
  static inline const AdLocationKeyword KEYWORD_NOT_ENOUGH_COINS{"not_enough_coins"};
  static inline const AdLocationKeyword KEYWORD_DRESS_UP_ITEM{"dressup_item"};
};

}  // namespace WimoWORKS
