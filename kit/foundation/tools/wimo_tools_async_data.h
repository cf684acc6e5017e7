#pragma once
// One answer of the native tools library to an asynchronous storage request:
// the operation answered, the key exactly as the kit sent it (encrypted) and,
// for "get", the stored text or the default the kit sent.

#include <optional>
#include <string>

namespace WimoWORKS::Tools {

struct WimoToolsAsyncData {
  static constexpr const char* EVENT_GET = "get";
  static constexpr const char* EVENT_SET = "set";
  static constexpr const char* EVENT_REMOVE = "remove";
  static constexpr const char* EVENT_FILE_SET = "file_set";
  static constexpr const char* EVENT_FILE_GET = "file_get";
  static constexpr const char* EVENT_FILE_REMOVE = "file_remove";

  std::string operation;
  std::string key;
  std::optional<std::string> value;

  // Reads the answer object; empty (with the reason) for anything else.
  static std::optional<WimoToolsAsyncData> FromJson(const std::string& json,
                                                    std::string* error = nullptr);
};

}  // namespace WimoWORKS::Tools
