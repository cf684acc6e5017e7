#pragma once
// Named sorting layers. "Default" (id 0, value 0) always exists; layers added
// later draw above the earlier ones.

#include <string>
#include <vector>

#include "engine/core/static_reset.h"

namespace engine {

class SortingLayer {
 public:
  // Adds a layer above every existing one; returns its id (existing id when known).
  static int Add(const std::string& name);
  static int NameToID(const std::string& name);  // 0 ("Default") when unknown
  static std::string IDToName(int id);
  // Drawing rank of a layer (0 for unknown ids).
  static int GetLayerValueFromID(int id);
  static std::vector<std::string> names();
  static void Reset();
  static inline const bool reset_registered_ = engine::RegisterStaticReset(&Reset);
};

}  // namespace engine
