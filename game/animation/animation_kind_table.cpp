/*
 * Maps each pose-only keyword to a function that builds its animation class. One constant table
 * feeds both the listing and the lookup, so a kind added to it shows up in both. Nothing here
 * changes at run time, and no call order is needed.
 */
#include "game/animation/animation_kind_table.h"

#include <array>

#include "game/animation/animation_blink.h"
#include "game/animation/animation_bounce.h"
#include "game/animation/animation_do_nothing.h"
#include "game/animation/animation_fade.h"
#include "game/animation/animation_jump.h"
#include "game/animation/animation_pulsate.h"
#include "game/animation/animation_rotate.h"
#include "game/animation/animation_scale.h"
#include "game/animation/animation_slide_curved.h"
#include "game/animation/animation_slide_cycle.h"
#include "game/animation/animation_slide_float.h"
#include "game/animation/animation_slide_scene.h"
#include "game/animation/animation_slide_wavy.h"
#include "game/animation/animation_smoke.h"
#include "game/animation/animation_swing.h"
#include "game/animation/animation_wave.h"

namespace game {
namespace {

template <typename T>
std::unique_ptr<ScriptedAnimation> Make() {
  return std::make_unique<T>();
}

// The array length must equal the number of rows. Too many rows fail to compile, but too few leave
// trailing entries with an empty keyword and a null function, which Create("") would then match
// and call.
constexpr std::array<AnimationKindTable::Entry, 16> kEntries = {{
    {"blink", &Make<Animation_blink>},
    {"bounce", &Make<Animation_bounce>},
    {"do_nothing", &Make<Animation_do_nothing>},
    {"fade", &Make<Animation_fade>},
    {"jump", &Make<Animation_jump>},
    {"rotate", &Make<Animation_rotate>},
    {"scale", &Make<Animation_scale>},
    {"slideCycle", &Make<Animation_slideCycle>},
    {"slide_curved", &Make<Animation_slide_curved>},
    {"slide_float", &Make<Animation_slide_float>},
    {"slide_scene", &Make<Animation_slide_scene>},
    {"slide_wavy", &Make<Animation_slide_wavy>},
    {"smoke", &Make<Animation_smoke>},
    {"swing", &Make<Animation_swing>},
    {"wave", &Make<Animation_wave>},
    {"_pulsate", &Make<Animation__pulsate>},
}};

}  // namespace

std::span<const AnimationKindTable::Entry> AnimationKindTable::Entries() {
  return kEntries;
}

// The scan stops at the first equal keyword, so with a duplicate the earlier row wins.
std::unique_ptr<ScriptedAnimation> AnimationKindTable::Create(std::string_view keyword) {
  for (const Entry& e : kEntries)
    if (e.keyword == keyword) return e.create();
  return nullptr;
}

}  // namespace game
