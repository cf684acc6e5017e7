#pragma once
// The platform's key-value settings. Kept in memory and written to one file,
// "stored_settings.json" in the engine's sub-folder of the persistent data
// folder (kEngineDataFolder), atomically on Save and at quit. A corrupt file
// is logged, kept aside as "<file>.corrupt" and the settings start empty.
// Thread-safe; Save writes outside the lock, so setters never wait for a disk.

#include <string>

namespace engine {

class StoredSettings {
 public:
  static bool HasKey(const std::string& key);
  static std::string GetString(const std::string& key, const std::string& def = "");
  static void SetString(const std::string& key, const std::string& value);
  static int GetInt(const std::string& key, int def = 0);
  static void SetInt(const std::string& key, int value);
  static float GetFloat(const std::string& key, float def = 0);
  static void SetFloat(const std::string& key, float value);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();
  static bool Save();

  static std::string FilePath();
  static void SetFilePath(const std::string& path);
  // Drops what is in memory; the next access reads the file again (a restart).
  static void Reload();
};

}  // namespace engine
