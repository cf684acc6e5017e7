/*
 * Maps full kind names to maker functions through two parallel arrays, built on first use. Each
 * lookup by name becomes an index into the names, and the same index picks the maker, which may be
 * null. SetFactory fills or replaces makers in place, so it must run before a Create that depends
 * on it.
 */
#include "game/animation/scripted_animation_kinds.h"

#include <array>

#include "game/animation/animation_kind_table.h"

namespace game {
namespace {

// Declaration order of the kinds.
constexpr std::array<std::string_view, ScriptedAnimationKinds::kKindCount> kKeywords = {
    "blink",
    "bounce",
    "change_frame",
    "do_nothing",
    "fade",
    "fill",
    "hide",
    "interact_eyes",
    "jump",
    "random_fly",
    "random_frame",
    "rotate",
    "scale",
    "slideCycle",
    "slide_curved",
    "slide_float",
    "slide_masked",
    "slide_scene",
    "slide_wavy",
    "smoke",
    "swing",
    "swing_around",
    "swing_around_axis",
    "wave",
    "_pulsate",
};

struct Table {
  std::array<std::string, ScriptedAnimationKinds::kKindCount> names;
  std::array<ScriptedAnimationKinds::Factory, ScriptedAnimationKinds::kKindCount> factories{};
};

// The keyword list decides which kinds exist: an entry whose keyword is not listed is ignored, and
// a listed keyword without an entry keeps a null maker. If two entries share a keyword, the later
// wins.
Table MakeTable() {
  Table made;
  for (size_t i = 0; i < kKeywords.size(); ++i) {
    made.names[i] = ScriptedAnimationKinds::KindName(kKeywords[i]);
    for (const AnimationKindTable::Entry& e : AnimationKindTable::Entries())
      if (e.keyword == kKeywords[i]) made.factories[i] = e.create;
  }
  return made;
}

Table& table() {
  static Table t = MakeTable();
  return t;
}

int IndexOfName(std::string_view fullName) {
  const Table& t = table();
  for (size_t i = 0; i < t.names.size(); ++i)
    if (t.names[i] == fullName) return static_cast<int>(i);
  return -1;
}

}  // namespace

std::string ScriptedAnimationKinds::KindName(std::string_view keyword) {
  // "{0}.{1}.Animation_{2}"
  std::string name;
  // The 12 covers the fixed text: one dot plus the 11 characters of ".Animation_". For "fade" the
  // total is 9 + 18 + 4 + 12 = 43.
  name.reserve(kNamespace.size() + kModule.size() + keyword.size() + 12);
  name.append(kNamespace).append(".").append(kModule).append(".Animation_").append(keyword);
  return name;
}

std::unique_ptr<ScriptedAnimation> ScriptedAnimationKinds::Create(std::string_view fullName) {
  const int i = IndexOfName(fullName);
  if (i < 0 || !table().factories[i]) return nullptr;
  return table().factories[i]();
}

std::unique_ptr<ScriptedAnimation> ScriptedAnimationKinds::CreateByKeyword(
    std::string_view keyword) {
  return Create(KindName(keyword));
}

std::span<const std::string> ScriptedAnimationKinds::Names() {
  return table().names;
}

// Takes the bare keyword, not the full name that Create expects. A maker already present is
// replaced.
bool ScriptedAnimationKinds::SetFactory(std::string_view keyword, Factory factory) {
  if (!factory) return false;
  for (size_t i = 0; i < kKeywords.size(); ++i)
    if (kKeywords[i] == keyword) {
      table().factories[i] = factory;
      return true;
    }
  return false;
}

bool ScriptedAnimationKinds::CanCreate(std::string_view fullName) {
  const int i = IndexOfName(fullName);
  return i >= 0 && table().factories[i] != nullptr;
}

void ScriptedAnimationKinds::Reset() {
  // Assigning over the static table keeps its storage, so spans handed out by Names still point at
  // the names.
  table() = MakeTable();
}

}  // namespace game
