#pragma once
// The executable's start-up, shared with the benchmarks that measure the
// game as it runs: the types and hooks (once per process), then, with a
// World current, the kit, the stand-ins and the first scene of the build list.

#include <functional>
#include <string>

namespace app {

// Registers every type scene files name and installs the render hooks.
void RegisterGame();

// Boots the kit and loads the first scene of `assets_dir`; false (with a
// message on standard error) when the build list or the first scene fails.
// `after_kit_registered` runs once the kit's start-up hooks are in place
// (where a run adds hooks of its own).
bool StartGame(const std::string& assets_dir,
               const std::function<void()>& after_kit_registered = {});

}  // namespace app
