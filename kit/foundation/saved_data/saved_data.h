#pragma once
// The kit's key-value store. Every subsystem keeps its small persistent
// values here as text under fixed keys. The store lives in memory, is
// mirrored key by key into the platform's stored settings, and is written as
// a whole to "saved_data.json" in the persistent data folder one second of
// running time after the first change, at every Save and at quit.
//
// Threading: every operation is for the main thread, except
// WaitForPendingSaves and PendingSaveCount (any thread). File writes run as
// background jobs strictly one after another; a job gets a finished text (or,
// for Init's write of a loaded store, the file text it was loaded from and the
// keys Init set) and never touches the store or its header values.
//
// Reads are served only after Init (HasKey initialises on demand); setters
// before Init do nothing.

#include <atomic>
#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/static_reset.h"
#include "kit/foundation/saved_data/ordered_string_map.h"
#include "kit/foundation/saved_data/saved_data_parser_pairs.h"

namespace WimoWORKS {

class SavedData {
 public:
  // Back to the state at process start (registered for the test world).
  static void Reset();
  static inline const bool reset_registered_ = engine::RegisterStaticReset(&Reset);
  using PairSet = std::vector<std::pair<std::string, std::string>>;

  static constexpr const char* SAVED_DATA_FILE = "saved_data.json";
  static constexpr const char* SAVED_DATA_FILE_BACKUP = "saved_data_backup.json";
  static constexpr const char* SAVED_DATA_FILE_TEMP = "saved_data_temp.json";
  static constexpr const char* HAS_BACKUP_KEY = "PrefsStore_has_backup";
  static constexpr const char* DATA_PATH_KEY = "android_persistent_data_path";
  static constexpr const char* RECOVERY_EVENT = "saved_data_recovered";
  static constexpr int ERROR_LIMIT = 5;
  // Written files are padded with white space to this many characters.
  static constexpr size_t FILE_LENGTH = 100000;
  // How long quit, Clear and Init(force) wait for queued writes, in seconds.
  static constexpr double PENDING_WRITE_WAIT_SECONDS = 3;

  // Header values. Other subsystems read them and never write them.
  static inline std::string player_id;
  static inline bool first_run = false;
  static inline int session_num = 0;
  static inline double total_play_time = 0;         // seconds
  static inline double first_launch_timestamp = 0;  // whole Unix seconds, UTC
  static inline int first_launch_version_code = 0;
  static inline int last_launch_version_code = 0;
  static inline bool initialized = false;

  static inline double autosave_timeout = 1;  // seconds
  static inline bool autosave_enabled = true;
  // Error reports sent since the last Init; write jobs count here too.
  static inline std::atomic<int> error_counter{0};
  // The store, in iteration order; empty until Init. Write it through the setters.
  static inline OrderedStringMap pairs;
  static inline bool has_modifications = false;
  static inline double time_since_first_modification = 0;

  // Loads the store from the files and the mirror; does nothing when already
  // initialised unless `force`. With `force` a running write finishes first
  // and writes queued but not started are dropped.
  static void Init(bool force = false);

  static bool HasKey(const std::string& key);
  static std::string GetString(const std::string& key, const std::string& default_val = "");
  static int GetInt(const std::string& key, int default_val = 0);
  static double GetDouble(const std::string& key, double default_val = 0);
  static std::string GetJSON(const std::string& key, const std::string& default_val = "");
  static void SetString(const std::string& key, const std::string& val);
  static void SetInt(const std::string& key, int val);
  static void SetDouble(const std::string& key, double val);
  static void SetJSON(const std::string& key, const std::string& val);
  static void DeleteKey(const std::string& key);
  static void SetModified();

  // Writes the header values into the store, builds the file text of the
  // given pair set (the store when none) and queues its write. False when the
  // header of a given set cannot be read, or when there is no set and the
  // store was never initialised (nothing is written then).
  static bool Save(const PairSet* given = nullptr);
  // Per-frame step: play time and the autosave.
  static void Update();
  // Deletes the three files and every stored setting, and empties the store.
  static void Clear();
  static void SetAutosaveTimeout(double seconds) { autosave_timeout = seconds; }
  static void SetAutosaveState(bool enabled) { autosave_enabled = enabled; }
  // Queues a write of the store's pairs into a sub-folder of the data folder.
  static void Export(const std::string& _sub_folder);

  // Blocks until every queued write has finished or the time is up; true
  // when none is left. Any thread.
  static bool WaitForPendingSaves(double timeout_seconds = PENDING_WRITE_WAIT_SECONDS);
  static size_t PendingSaveCount();
  // Writes queued since start-up (saves and exports).
  static size_t QueuedWriteCount();
  // Test seam: called on the worker between the steps of a write
  // ("temp_written", "temp_checked", "backup_kept", "main_replaced").
  static inline std::atomic<void (*)(const char* step)> write_step_hook{nullptr};

  // The file text of a pair set, without the padding.
  static std::string GenerateJSON(const OrderedStringMap& pairs);
  static std::string GenerateJSON(const PairSet& pairs);
  // The padding step of the file text.
  static std::string PadFileText(std::string text);
  // Queues a write job of `text` into the sub-folder (empty: the data folder).
  static void SaveToFile(std::string text, const std::string& sub_folder);
  // One file: its record, or nothing (a missing file silently; a broken one
  // after an error report).
  static std::optional<SavedDataParserPairs> ReadSavedData(const std::string& path);
  // The first readable record of the main, temp and backup file of `folder`.
  static SavedDataParserPairs GetSavedData(const std::string& folder);
  static bool IsJsonFileValid(const std::string& path);
  // Sends an error report to the publisher's web API (at most ERROR_LIMIT
  // per Init). Any thread.
  static void SendError(const std::string& message);

 private:
  static void SaveToFile(std::string text, const std::string& sub_folder, bool flush_settings);
  // The header values into the store.
  static void SetHeaderPairs();
  static std::optional<std::string> Lookup(const std::string& key);
  static void SetText(const std::string& key, std::string text);
  static void SendRecoveryEvent(const std::string& cause);
};

}  // namespace WimoWORKS
