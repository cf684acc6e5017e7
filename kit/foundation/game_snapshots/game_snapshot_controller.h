#pragma once
// Named copies of the whole persistent data folder, kept on the device under
// "game_snapshots/<name>" or on the publisher's saved-data manager, and put
// back on demand. A few entries never take part (the snapshots themselves,
// caches, the app-configuration cache, the engine's own folder, ...).
//
// Restores never wipe before they can succeed: every entry is first staged in
// a fresh folder under "game_snapshots.staging"; only a complete set is moved
// in after the reset. A snapshot is likewise built there and swapped in whole.
//
// Main thread only. The local operations finish within the call; the server
// operations send a request and check it once per frame, reporting through
// the events. Static state only; Reset puts it back as at start.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/event.h"
#include "kit/foundation/game_snapshots/game_snapshot.h"
#include "kit/foundation/game_snapshots/get_snapshots_response.h"
#include "kit/foundation/game_snapshots/login_response.h"
#include "kit/foundation/game_snapshots/response_codes.h"

namespace WimoWORKS {

class GameSnapshotController {
 public:
  struct Message {
    enum class Type { Info = 0, Success = 1, Warning = 2, Error = 3 };
    std::string text;
    Type type = Type::Info;

    struct Color {
      float r, g, b, a;
      bool operator==(const Color&) const = default;
    };
    Color GetTextColor() const { return ColorOf(type); }
    static Color ColorOf(Type type);
    bool operator==(const Message&) const = default;
  };

  using SnapshotList = std::vector<GameSnapshot>;
  using SnapshotsCallback = std::function<void(const SnapshotList&)>;
  using LoginCallback = std::function<void(const std::optional<LoginResponse>&)>;

  static constexpr const char* FOLDER_NAME_GAME_SNAPSHOTS = "game_snapshots";
  static constexpr const char* FOLDER_NAME_STAGING = "game_snapshots.staging";
  static constexpr const char* GET_SESSION_TOKEN_PATH = "/saved_data_manager/login";
  static constexpr const char* CREATE_SNAPSHOT_PATH = "/saved_data_manager/upload?";
  static constexpr const char* GET_SNAPSHOTS_PATH = "/saved_data_manager/get?";
  static constexpr const char* DELETE_SNAPSHOTS_PATH = "/saved_data_manager/delete?";
  static constexpr const char* CONTENT_TYPE_ZIP = "application/zip";
  static constexpr const char* CONTENT_TYPE_JSON = "application/json";
  // How long a restore waits for queued saved-data writes before the reset.
  static constexpr double PENDING_SAVES_WAIT_SECONDS = 3;

  static inline engine::Event<> FailedCommunicatingWithServerEvent;
  static inline engine::Event<const Message&> NotAuthenticatedActionEvent;
  static inline engine::Event<const Message&> MessageEvent;
  static inline engine::Event<const GameSnapshot&> OnSnapshotDeletedEvent;
  static inline std::string session_token;
  static const Message not_authenticated_message;
  static const std::vector<std::string>& files_exclude_paths();

  // The server's addresses: the saved-data manager host and the fixed paths.
  static std::string GET_SESSION_TOKEN_URL();
  static std::string CREATE_SNAPSHOT_URL();
  static std::string GET_SNAPSHOTS_URL();
  static std::string DELETE_SNAPSHOTS_URL();

  static std::string snapshots_folder_path();
  static std::string staging_folder_path();

  // Not empty, not "." or "..", and no '/', '\\' or NUL.
  static bool IsValidName(std::string_view name);

  // Dispatch by storage type.
  static void CreateSnapshot(const std::string& name, SnapshotStorageType storage_type);
  static void Load(const GameSnapshot& snapshot);
  static void RemoveSnapshot(const GameSnapshot& snapshot);
  static void GetSnapshots(SnapshotStorageType storage_type, SnapshotsCallback done);
  // Clears the saved data and the kept files (after queued writes landed).
  static void ResetSavedData();

  // The local side. Failures are logged; the results say whether it worked.
  static bool CreateSnapshotLocal(const std::string& name);
  static bool LoadLocal(const GameSnapshot& snapshot);
  static bool RemoveSnapshotLocal(const GameSnapshot& snapshot);
  static SnapshotList GetLocalSnapshots();
  static std::optional<GameSnapshot> GetLocalSnapshot(const std::string& name);
  static std::vector<std::string> GetCachedFiles();
  static bool ClearCachedFiles();
  static std::vector<std::string> GetSnapshotFiles(const std::string& name);
  static std::string GetFileSnapshotLocation(const std::string& name, const std::string& path);
  static std::string GetFileOriginalLocation(const std::string& name, const std::string& path);
  static bool RemoveEmptyDirectories(const std::string& root);
  // Whether an entry of the data folder stays out of snapshots, resets and
  // restores (the test runs on its path relative to the data folder).
  static bool IsExcluded(const std::string& path);

  // The server side.
  static bool HasSessionToken() { return !session_token.empty(); }
  static void Authenticate(const std::string& user_name, const std::string& password,
                           LoginCallback done);
  static void GetSessionToken(const std::string& user_name, const std::string& password,
                              LoginCallback done);
  static void CreateSnapshotOnline(const std::string& name);
  static void GetOnlineSnapshots(SnapshotsCallback done);
  static void LoadOnline(const GameSnapshot& snapshot);
  static void RemoveSnapshotOnline(const GameSnapshot& snapshot);
  // Names the upload refuses: those CreateSnapshot refuses, and any holding a
  // control character or '"' (they end up in a multipart header).
  static bool IsValidOnlineName(std::string_view name);

  // Requests still waiting for their reply.
  static size_t PendingRequestCount();
  // Aborts what is in flight and puts every value back as at start.
  static void Reset();

 private:
  // Stages every file under `source` into a fresh staging folder (or takes
  // `source` as staged already), then resets and moves the set into the data
  // folder. False (nothing reset) when staging fails; an empty staged set is
  // refused with an empty error.
  static bool RestoreFrom(const std::string& source, bool already_staged, std::string* error);
  static bool MoveStagedIntoPlace(const std::string& staged, std::string* error);
  static bool NewStagingFolder(std::string* path, std::string* error);
  static void Raise(const std::string& text, Message::Type type);
  static std::string NewGuid();
};

}  // namespace WimoWORKS
