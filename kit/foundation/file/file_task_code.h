#pragma once
// The result of a file wrapper operation.

#include <cstdint>

namespace WimoWORKS {

enum class FileTaskCode : int32_t {
  NotCompleted = 0,  // no result yet
  Success = 1,
  FileNotFound = 2,  // an empty path, or a read found no file
  Error = 3,         // the file operation or the conversion failed
};

}  // namespace WimoWORKS
