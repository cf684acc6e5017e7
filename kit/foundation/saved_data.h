#pragma once
// The kit's key-value store of strings, mirrored key by key into the
// platform's stored settings.
//
// TO BE COMPLETED (saved-data store and file): this holds only what the kit
// entry object and the first neighbour services need: Init, the per-frame
// play-time clock and autosave, Save (flushes the stored settings; the file
// write is still to come) and the string, integer and JSON accessors.
// Main thread.

#include <map>
#include <string>

namespace WimoWORKS {

class SavedData {
 public:
  static inline bool first_run = false;
  static inline int session_num = 0;
  static inline double total_play_time = 0;
  static inline bool initialized = false;
  static inline double autosave_timeout = 1;
  static inline bool autosave_enabled = true;
  static inline std::map<std::string, std::string> pairs;
  static inline bool has_modifications = false;
  static inline double time_since_first_modification = 0;

  // Loads or creates the store and counts the session; again only with force.
  static void Init(bool force = false);
  // Play-time clock; saves one second of running time after the first change.
  static void Update();
  static void Save();

  // Initialises the store on demand.
  static bool HasKey(const std::string& key);
  static std::string GetString(const std::string& key, const std::string& default_value = "");
  static void SetString(const std::string& key, const std::string& value);
  static int GetInt(const std::string& key, int default_value = 0);
  static void SetInt(const std::string& key, int value);
  // JSON text is stored with every double quote escaped by a backslash.
  static std::string GetJSON(const std::string& key, const std::string& default_value = "");
  static void SetJSON(const std::string& key, const std::string& json);
};

}  // namespace WimoWORKS
