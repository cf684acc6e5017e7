#pragma once
// Whole-file reads, writes and appends off the main thread.
//
// Every operation is called on the main thread; the file work runs on a
// worker task and the callback is invoked later on the main thread, from a
// routine of the live FileWrapper (at once, within the call, when the work
// is already done by the routine's first check). Requests on one file run one
// at a time in call order and their callbacks come in that order; the file is
// identified by its normalised absolute path, so "a/./b" and "a/b" are one
// file. Requests on different files run in parallel.
//
// Results:
// - an empty path: FileNotFound within the call, nothing queued;
// - no live FileWrapper: Error within the call, logged;
// - a read of a missing file: FileNotFound and the empty text;
// - any I/O failure: Error (the failure text is not passed on).
// A write goes to a temporary file beside the target which is then renamed
// over it, so a failed write leaves the old file as it was.
//
// The component keeps the first instance; a later copy destroys its object.
// The instance becomes a root object kept across scene loads.

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/static_reset.h"
#include "engine/core/tasks.h"
#include "kit/foundation/file/file_data.h"
#include "kit/foundation/file/file_task_code.h"

namespace WimoWORKS {

class FileWrapper : public engine::Component {
 public:
  // Back to the state at process start (registered for the test world).
  static void Reset();
  static inline const bool reset_registered_ = engine::RegisterStaticReset(&Reset);
  using OnFileSavedCallback = std::function<void(FileTaskCode)>;
  using OnFileReadCallback = std::function<void(FileTaskCode, const std::string&)>;

  static FileWrapper* instance() { return instance_.get(); }

  static void ReadFileAsync(const std::string& path, OnFileReadCallback callback);
  static void WriteFileAsync(const std::string& path, const std::string& contents,
                             OnFileSavedCallback callback = {});
  static void AppendFileAsync(const std::string& path, const std::string& contents,
                              OnFileSavedCallback callback = {});

  // Writes a record as JSON (fields by name). A record that gives no JSON text
  // calls back Error and writes nothing.
  template <typename T>
  static void Serialize(const std::string& path, const T& record,
                        std::function<void(FileTaskCode)> callback) {
    auto copy = std::make_shared<T>(record);
    SerializeText(
        path,
        [copy]() -> std::string {
          try {
            nlohmann::json j = *copy;
            return j.dump();
          } catch (...) {
            return {};
          }
        },
        std::move(callback));
  }

  // Reads a record from a JSON file. A missing or unreadable file or text that
  // does not parse as the record calls back with nullopt.
  template <typename T>
  static void Deserialize(const std::string& path, std::function<void(std::optional<T>)> callback) {
    auto result = std::make_shared<std::optional<T>>();
    DeserializeText(
        path,
        [result](const std::string& text) {
          try {
            nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
            if (!j.is_discarded()) *result = j.get<T>();
          } catch (...) {
            result->reset();
          }
        },
        [result, callback = std::move(callback)]() {
          if (callback) callback(std::move(*result));
        });
  }

  // Requests whose worker task has not finished, over every path.
  static size_t PendingOperationCount();

  void Awake() override;
  void OnDestroy() override;
  const char* TypeName() const override { return "FileWrapper"; }

 private:
  struct Turn;
  struct FileTask;

  static void SerializeText(const std::string& path, std::function<std::string()> convert,
                            std::function<void(FileTaskCode)> callback);
  static void DeserializeText(const std::string& path,
                              std::function<void(const std::string&)> parse,
                              std::function<void()> deliver);

  static FileTask CreateReadTask(std::shared_ptr<FileData> data);
  static FileTask CreateWriteTask(std::shared_ptr<FileData> data);
  static FileTask CreateAppendTask(std::shared_ptr<FileData> data);
  static void AddTaskToList(const FileTask& task, const std::shared_ptr<FileData>& data);
  static void OnOperationEnded(const std::shared_ptr<FileData>& data);
  static void Request(FileTask task, std::shared_ptr<FileData> data, bool is_read);

  static engine::Routine RunFileTask(FileTask task, std::shared_ptr<FileData> data,
                                     std::shared_ptr<Turn> previous, std::shared_ptr<Turn> mine,
                                     bool is_read);
  static engine::Routine RunSerializeTask(std::string path, engine::Task<std::string> convert,
                                          std::function<void(FileTaskCode)> callback);
  static engine::Routine RunDeserializeTask(std::string path,
                                            std::function<void(const std::string&)> parse,
                                            std::function<void()> deliver);

  static inline engine::Ref<FileWrapper> instance_;
};

}  // namespace WimoWORKS
