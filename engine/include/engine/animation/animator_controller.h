#pragma once
// The states of an Animator: names, lengths in seconds, looping, and the
// state a non-looping one moves on to when it ends. Loaded from JSON:
//   {"default": "show", "states": [{"name": "show", "length": 0.5, "next": "idle"},
//                                  {"name": "idle", "length": 1, "loop": true}]}

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/asset.h"

namespace engine {

class AnimatorController : public Asset {
 public:
  struct State {
    std::string name;
    float length = 1;
    bool loop = false;
    std::string next;  // empty: stays at its end
  };
  std::vector<State> states;
  std::string default_state;  // empty: the first state

  const State* Find(const std::string& state) const;
  const State* Default() const;
  // Null with the reason in `error` on bad text; never throws.
  static std::shared_ptr<AnimatorController> FromJson(const std::string& text,
                                                      const std::string& name, std::string* error);
};

}  // namespace engine
