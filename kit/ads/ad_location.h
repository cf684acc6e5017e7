/*
 * Ties a placement keyword to an ad that several placements may share, and sorts the known
 * keywords into groups. Callers hand in the keyword's text, and the group checks compare it with
 * each entry of a short list. The forced and soft groups have no keyword in common, and a keyword
 * may belong to neither. The keywords and lists are constants shared by the whole program, so
 * nothing has to be set up before a check.
 */
#pragma once
// One configured placement: a keyword with one of its enabled ads, and the
// placement keywords the game uses. Header only: the analytics dispatcher
// reads placements without linking the ad services.

#include <memory>
#include <string>
#include <vector>

#include "kit/ads/ad_location_keyword.h"

namespace WimoWORKS {

// A forward declaration is enough for the shared_ptr member and keeps ad_data.h out of this
// header. Code that reads the ad's fields has to include it itself.
class AdData;

// The placement owns a share of its ad, while AdData points back with a weak_ptr, so the two do
// not keep each other alive.
class AdLocation {
 public:
  // AdLocationKeyword has no default constructor, so this initialiser is what lets an AdLocation
  // be created without arguments.
  AdLocationKeyword keyword{""};
  int location_id = 0;
  int campaign_id = 0;
  int ad_id = 0;
  double fill_rate = 0;
  int priority = 0;  // lower is preferred
  // Shared with the other placements of the same network, key and type.
  std::shared_ptr<AdData> ad;

  // The keywords must stay above the lists: the lists copy them, and static members are
  // initialised in the order in which they are defined here.
  static inline const AdLocationKeyword KEYWORD_START{"start"};
  static inline const AdLocationKeyword KEYWORD_BETWEEN_SCENES{"between_scenes"};
  static inline const AdLocationKeyword KEYWORD_MOVIE_THEATER{"movie_theater"};
  static inline const AdLocationKeyword KEYWORD_SCENE_BANNER{"scene_banner"};
  // The text is "forced", not the constant's name, and the text is what gets compared:
  // IsLocationForced("forced") is true, IsLocationForced("branch_end") is false.
  static inline const AdLocationKeyword KEYWORD_BRANCH_END{"forced"};
  static inline const AdLocationKeyword KEYWORD_PURCHASE_BRANCH{"purchase_branch"};
  static inline const AdLocationKeyword KEYWORD_DRESS_UP_ITEM{"dressup_item"};
  static inline const AdLocationKeyword KEYWORD_DECORATE_ITEM{"decorate_item"};
  static inline const AdLocationKeyword KEYWORD_DRAWING_COLOR{"drawing_color"};
  static inline const AdLocationKeyword KEYWORD_DRAWING_ITEM{"drawing_item"};
  static inline const AdLocationKeyword KEYWORD_MAIN_MAP_PANEL{"main_map_panel"};
  static inline const AdLocationKeyword KEYWORD_MAP_PANEL{"map_panel"};
  // Differs from "start" only by its suffix but falls in the other group: "start" is forced,
  // "start_panel" is soft. This works because whole strings are compared, not prefixes.
  static inline const AdLocationKeyword KEYWORD_START_PANEL{"start_panel"};
  static inline const AdLocationKeyword KEYWORD_INCREASE_STATUS{"increase_status"};
  // Here too the text, "drag_and_drop_item", is not the lower-case form of the constant's name, so
  // use the constant rather than typing the string.
  static inline const AdLocationKeyword KEYWORD_DRAG_ITEM{"drag_and_drop_item"};
  static inline const AdLocationKeyword KEYWORD_REWARD_COINS{"reward_coins"};
  static inline const AdLocationKeyword KEYWORD_DOUBLE_COINS{"double_coins"};
  static inline const AdLocationKeyword KEYWORD_TOOL_UNLOCK{"tool_unlock"};
  static inline const AdLocationKeyword KEYWORD_NOT_ENOUGH_COINS{"not_enough_coins"};
  static inline const AdLocationKeyword KEYWORD_TIMED_GIFT{"timed_gift"};
  static inline const AdLocationKeyword KEYWORD_CUSTOM_MORE_APPS{"custom_more_apps"};
  static inline const AdLocationKeyword KEYWORD_WATCH_AD_BUTTON{"watch_ad_button"};
  static inline const AdLocationKeyword KEYWORD_BRANCH_START_END{"branch_start_end"};
  static inline const AdLocationKeyword KEYWORD_IN_GAME{"in_game"};
  // In none of the three lists, so it counts as neither forced nor soft.
  static inline const AdLocationKeyword KEYWORD_DEBUG_CONSOLE{"debug_console"};

  // Shown without the user asking; they obey the forced-ad timer.
  static inline const std::vector<AdLocationKeyword> forced_locations{
      KEYWORD_START, KEYWORD_BETWEEN_SCENES, KEYWORD_BRANCH_END, KEYWORD_BRANCH_START_END};
  // The only placements of the full edition.
  static inline const std::vector<AdLocationKeyword> soft_locations{
      KEYWORD_START_PANEL, KEYWORD_MAIN_MAP_PANEL, KEYWORD_MAP_PANEL, KEYWORD_MOVIE_THEATER};
  // Every keyword above but KEYWORD_DEBUG_CONSOLE, in the same order.
  static inline const std::vector<AdLocationKeyword> all_locations{KEYWORD_START,
                                                                   KEYWORD_BETWEEN_SCENES,
                                                                   KEYWORD_MOVIE_THEATER,
                                                                   KEYWORD_SCENE_BANNER,
                                                                   KEYWORD_BRANCH_END,
                                                                   KEYWORD_PURCHASE_BRANCH,
                                                                   KEYWORD_DRESS_UP_ITEM,
                                                                   KEYWORD_DECORATE_ITEM,
                                                                   KEYWORD_DRAWING_COLOR,
                                                                   KEYWORD_DRAWING_ITEM,
                                                                   KEYWORD_MAIN_MAP_PANEL,
                                                                   KEYWORD_MAP_PANEL,
                                                                   KEYWORD_START_PANEL,
                                                                   KEYWORD_INCREASE_STATUS,
                                                                   KEYWORD_DRAG_ITEM,
                                                                   KEYWORD_REWARD_COINS,
                                                                   KEYWORD_DOUBLE_COINS,
                                                                   KEYWORD_TOOL_UNLOCK,
                                                                   KEYWORD_NOT_ENOUGH_COINS,
                                                                   KEYWORD_TIMED_GIFT,
                                                                   KEYWORD_CUSTOM_MORE_APPS,
                                                                   KEYWORD_WATCH_AD_BUTTON,
                                                                   KEYWORD_BRANCH_START_END,
                                                                   KEYWORD_IN_GAME};

  // Exact, case-sensitive comparison with the keywords of forced_locations.
  static bool IsLocationForced(const std::string& keyword) { return In(forced_locations, keyword); }
  // The same over soft_locations.
  static bool IsLocationSoft(const std::string& keyword) { return In(soft_locations, keyword); }

 private:
  // A linear scan, which is enough for lists of four entries. It compares the raw strings, so no
  // AdLocationKeyword has to be built from the argument.
  static bool In(const std::vector<AdLocationKeyword>& list, const std::string& keyword) {
    for (const AdLocationKeyword& k : list)
      if (k.keyword == keyword) return true;
    // Reached for an unknown keyword, too: it is reported as outside the group, not as an error.
    return false;
  }
};

}  // namespace WimoWORKS
