#pragma once
// The values of one or more ".sol" files, in reading order.

#include <string>
#include <vector>

#include "game/legacy_import/so_value.h"

namespace game {

class SharedObject {
 public:
  std::vector<SOValue> values;

  // The first value with `key`, or the empty value (type 0, all fields zero).
  const SOValue& Get(const std::string& key) const;
};

}  // namespace game
