#pragma once
// A thin pass-through over the platform's stored settings.

#include <string>

namespace WimoWORKS {

class PrefsStoreWrapper {
 public:
  static bool IsEditor();
  static bool HasKey(const std::string& key);
  static void DeleteAll();
  static void Save();
  static void DeleteKey(const std::string& key);
  static void SetString(const std::string& key, const std::string& value);
  static std::string GetString(const std::string& key, const std::string& default_value = "");
};

}  // namespace WimoWORKS
