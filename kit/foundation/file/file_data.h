#pragma once
// One file wrapper request, shared by its main-thread routine and its worker
// task. The worker writes `contents` and `code`; the main thread reads them
// only after it has seen the task completed.

#include <functional>
#include <string>

#include "kit/foundation/file/file_task_code.h"

namespace WimoWORKS {

class FileData {
 public:
  // The path exactly as the caller gave it.
  std::string path;
  // Write or append: the text to store. After a read: the text read. After a
  // failure: the failure's text.
  std::string contents;
  FileTaskCode code = FileTaskCode::NotCompleted;
  std::function<void(FileTaskCode)> write_callback;
  std::function<void(FileTaskCode, const std::string&)> read_callback;

  // The key of the request's per-path queue: the normalised absolute path.
  std::string queue_key;
};

}  // namespace WimoWORKS
