#pragma once
// One listed snapshot of the persistent data, on the device or on the
// publisher's saved-data manager.

#include <string>

#include "kit/foundation/culture_info.h"

namespace WimoWORKS {

enum class SnapshotStorageType { Local = 0, Online = 1 };

struct GameSnapshot {
  SnapshotStorageType storage_type = SnapshotStorageType::Local;
  DateTime creation_date{};  // local wall-clock time
  std::string name;
  // The snapshot folder (Local) or the download address (Online).
  std::string path;

  bool operator==(const GameSnapshot&) const = default;
};

}  // namespace WimoWORKS
