/*
 * Reads an animator's states from JSON and looks them up by name. FromJson returns a complete
 * controller, or null with a reason, so a half-read one never gets out. Find and Default return
 * pointers into `states`, which hold only as long as that vector is not changed.
 */
#include "engine/animation/animator_controller.h"

#include <nlohmann/json.hpp>

namespace engine {

const AnimatorController::State* AnimatorController::Find(const std::string& state) const {
  for (auto& s : states)
    if (s.name == state) return &s;
  return nullptr;
}

const AnimatorController::State* AnimatorController::Default() const {
  // A missing or misspelt default falls back to the first state; the result is null only when
  // there are no states.
  if (const State* s = Find(default_state)) return s;
  return states.empty() ? nullptr : &states.front();
}

std::shared_ptr<AnimatorController> AnimatorController::FromJson(const std::string& text,
                                                                 const std::string& name,
                                                                 std::string* error) {
  // With exceptions off, a syntax error gives a discarded value, tested below.
  auto j = nlohmann::json::parse(text, nullptr, false);
  auto fail = [&](const std::string& why) {
    if (error) *error = name + ": " + why;
    return nullptr;
  };
  if (j.is_discarded() || !j.is_object()) return fail("not a JSON object");
  auto c = std::make_shared<AnimatorController>();
  c->SetName(name);
  if (j.contains("default") && j["default"].is_string()) c->default_state = j["default"];
  if (!j.contains("states") || !j["states"].is_array()) return fail("no states");
  for (auto& s : j["states"]) {
    if (!s.is_object() || !s.contains("name") || !s["name"].is_string())
      return fail("a state has no name");
    State st;
    st.name = s["name"];
    // Animator::Update divides by the length, so zero and negative values are refused; a missing
    // one keeps the State's default.
    if (s.contains("length")) {
      if (!s["length"].is_number() || s["length"].get<double>() <= 0)
        return fail("state " + st.name + " needs a positive length");
      st.length = s["length"].get<float>();
    }
    if (s.contains("loop") && s["loop"].is_boolean()) st.loop = s["loop"];
    if (s.contains("next") && s["next"].is_string()) st.next = s["next"];
    c->states.push_back(st);
  }
  return c;
}

}  // namespace engine
