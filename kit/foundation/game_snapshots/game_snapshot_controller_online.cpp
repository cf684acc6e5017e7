// The server side of GameSnapshotController: login, upload, listing,
// deletion and download from the publisher's saved-data manager.

#include <filesystem>
#include <memory>
#include <sstream>

#include "engine/core/application.h"
#include "engine/core/file_util.h"
#include "engine/core/tasks.h"
#include "engine/net/publisher_hosts.h"
#include "engine/net/web_request.h"
#include "kit/foundation/game_snapshots/base_response.h"
#include "kit/foundation/game_snapshots/game_snapshot_controller.h"
#include "kit/foundation/game_snapshots/snapshot_file_system.h"
#include "kit/foundation/game_snapshots/upload_response.h"
#include "kit/foundation/wimo_logger.h"
#include "kit/foundation/zip/zip_utils.h"

namespace WimoWORKS {

using Logging::WimoLogger;
namespace fs = std::filesystem;

namespace {

using Done = std::function<void(engine::WebRequest&)>;

// Held through a shared_ptr, so the request keeps its address while the list grows or shrinks. The
// list and the queued check each own a share, and clearing the list does not pull the request from
// under a check.
struct Pending {
  engine::WebRequest request;
  Done done;
};

// Requests in flight; the generation moves on at each Reset, which silences
// every check still queued.
std::vector<std::shared_ptr<Pending>>& InFlight() {
  static std::vector<std::shared_ptr<Pending>> list;
  return list;
}
// Compared for equality only. A check queued at 0 that runs after one Reset finds 1 here and
// stops.
uint64_t g_generation = 0;

// Polls by posting itself again until the request is done. The generation is handed on unchanged,
// so a chain begun before a Reset can never pass for a newer one.
void Check(std::shared_ptr<Pending> p, uint64_t generation) {
  engine::MainThread::Post([p, generation] {
    // Tested before the request is looked at: an aborted request may well count as done, and its
    // handler must not run after a Reset.
    if (generation != g_generation) return;
    if (!p->request.isDone()) {
      Check(p, generation);
      return;
    }
    auto& list = InFlight();
    // Taken off the list before the handler runs, so the handler may send new requests or call
    // Reset, and PendingRequestCount no longer counts this one. The captured p keeps the request
    // alive until the handler returns.
    std::erase(list, p);
    Done done = std::move(p->done);
    try {
      // An exception from a handler ends here as a log line and does not reach the main thread's
      // queue. The request is already off the list, so it is not tried again.
      done(p->request);
    } catch (const std::exception& e) {
      WimoLogger::LogError(std::string("GameSnapshotController request handler: ") + e.what());
    }
  });
}

// Sends and checks once per frame from the next frame on.
void SendAndWait(engine::WebRequest request, Done done) {
  auto p = std::make_shared<Pending>(Pending{std::move(request), std::move(done)});
  // Listed before it is sent, so that Reset can abort it and Check finds it to erase.
  InFlight().push_back(p);
  p->request.Send();
  Check(p, g_generation);
}

// The search goes on behind the inserted text, so a replacement that contains the searched text
// cannot loop. Replacing "a" with "aa" in "ba" matches at 1, then continues at 3, the end.
void Replace(std::string& text, const std::string& what, const std::string& with) {
  // An empty search text matches at every position and the loop would not end. This happens in
  // practice: before a login the session token is empty and SafeError still passes it in.
  if (what.empty()) return;
  for (size_t i = text.find(what); i != std::string::npos; i = text.find(what, i + with.size()))
    text.replace(i, what.size(), with);
}

// The client's error text without the address (the token travels in it).
std::string SafeError(const engine::WebRequest& r) {
  std::string text = r.error();
  // The client's own text wins; the status code only fills in when there is none, so a bare 404
  // reads "HTTP 404".
  if (text.empty() && r.responseCode() >= 400) text = "HTTP " + std::to_string(r.responseCode());
  // The address goes first because it can contain the token. With the token replaced first, the
  // full address would no longer match and the host would stay in the text.
  Replace(text, r.url(), "<address>");
  Replace(text, GameSnapshotController::session_token, "<token>");
  return text;
}

// Covers the request itself only. A server that answers with a refusal still counts as success
// here, so the handlers go on to read the status in the reply.
bool Succeeded(const engine::WebRequest& r) {
  return r.result() == engine::WebRequestResult::Success;
}

std::string Base() {
  return engine::PublisherHosts::Get().saved_data_manager;
}

// "<token>&bundle_id=<bundle id>", both as they are.
std::string Query() {
  // Appended straight to a path ending in "?", so the token comes first and has no key: token
  // "abc" and identifier "com.x" give "get?abc&bundle_id=com.x".
  return GameSnapshotController::session_token + "&bundle_id=" + engine::Application::identifier();
}

void NotAuthenticated() {
  GameSnapshotController::NotAuthenticatedActionEvent.Invoke(
      GameSnapshotController::not_authenticated_message);
}

void Say(const std::string& text, GameSnapshotController::Message::Type type) {
  GameSnapshotController::MessageEvent.Invoke(GameSnapshotController::Message{text, type});
}

}  // namespace

std::string GameSnapshotController::GET_SESSION_TOKEN_URL() {
  return Base() + GET_SESSION_TOKEN_PATH;
}
std::string GameSnapshotController::CREATE_SNAPSHOT_URL() {
  return Base() + CREATE_SNAPSHOT_PATH;
}
std::string GameSnapshotController::GET_SNAPSHOTS_URL() {
  return Base() + GET_SNAPSHOTS_PATH;
}
std::string GameSnapshotController::DELETE_SNAPSHOTS_URL() {
  return Base() + DELETE_SNAPSHOTS_PATH;
}

size_t GameSnapshotController::PendingRequestCount() {
  return InFlight().size();
}

void GameSnapshotController::Reset() {
  // Advanced before the aborts, so checks already queued are stale from here on. Callers still
  // waiting for a reply get no callback.
  ++g_generation;
  for (auto& p : InFlight()) p->request.Abort();
  InFlight().clear();
  FailedCommunicatingWithServerEvent.Clear();
  NotAuthenticatedActionEvent.Clear();
  MessageEvent.Clear();
  OnSnapshotDeletedEvent.Clear();
  session_token.clear();
  SnapshotFileSystem::Reset();
}

bool GameSnapshotController::IsValidOnlineName(std::string_view name) {
  if (!IsValidName(name)) return false;
  // Read as unsigned, so the bytes of UTF-8 letters pass: 0xC3 is 195 here, but as a signed char
  // it would be -61 and fall below 0x20.
  for (unsigned char c : name)
    if (c < 0x20 || c == 0x7f || c == '"') return false;
  return true;
}

// ---- login -----------------------------------------------------------------

void GameSnapshotController::GetSessionToken(const std::string& user_name,
                                             const std::string& password, LoginCallback done) {
  // Only hands the parsed reply to the callback. Unlike Authenticate, it leaves session_token
  // alone and raises no event on failure.
  auto request = engine::WebRequest::Get(GET_SESSION_TOKEN_URL());
  request.SetRequestHeader("login-username", engine::WebRequest::EscapeURL(user_name));
  request.SetRequestHeader("login-password", engine::WebRequest::EscapeURL(password));
  SendAndWait(std::move(request), [done = std::move(done)](engine::WebRequest& r) {
    if (done) done(LoginResponse::Read(r.text()));
  });
}

void GameSnapshotController::Authenticate(const std::string& user_name, const std::string& password,
                                          LoginCallback done) {
  auto request = engine::WebRequest::Get(GET_SESSION_TOKEN_URL());
  // Escaped because the values travel in headers, where a raw line break would end the header.
  request.SetRequestHeader("login-username", engine::WebRequest::EscapeURL(user_name));
  request.SetRequestHeader("login-password", engine::WebRequest::EscapeURL(password));
  SendAndWait(std::move(request), [done = std::move(done)](engine::WebRequest& r) {
    const bool ok = Succeeded(r);
    if (!ok) {
      WimoLogger::LogError(SafeError(r));
      FailedCommunicatingWithServerEvent.Invoke();
    }
    // The body is read even after a failed request. A reply that cannot be parsed leaves
    // session_token as it was, and the callback still runs, with an empty optional.
    auto reply = LoginResponse::Read(r.text());
    // Only a successful login hands out a token; any other reply ends the session.
    if (reply)
      session_token = ok && reply->status == ResponseCodes::STATUS_SUCCESS ? reply->SID : "";
    if (done) done(reply);
  });
}

// ---- upload ----------------------------------------------------------------

void GameSnapshotController::CreateSnapshotOnline(const std::string& name) {
  if (!IsValidOnlineName(name)) {
    WimoLogger::LogWarning(
        "GameSnapshotController::CreateSnapshotOnline Invalid game snapshot name provided");
    return;
  }
  if (!HasSessionToken()) {
    NotAuthenticated();
    return;
  }
  Say("Creating '" + name + "' snapshot...", Message::Type::Info);
  // One fresh name serves both the temporary folder and the local snapshot, so a local snapshot
  // the user already has under the requested name is not touched.
  const std::string guid = NewGuid();
  const std::string temp_folder =
      (fs::path(engine::Application::persistentDataPath()) / guid).string();
  const std::string archive = (fs::path(temp_folder) / (name + ".zip")).string();
  // Must come before the temporary folder is created: that folder lies inside the data folder
  // being copied. Whether the copy worked is decided by the lookup that follows.
  CreateSnapshotLocal(guid);
  auto temp = GetLocalSnapshot(guid);
  if (!temp) {
    Say("Couldn't create local temp snapshot", Message::Type::Error);
    return;
  }
  auto fsys = SnapshotFileSystem::Current();
  // Captures by value because it also runs from the reply handler, long after this function has
  // returned. It removes the folder with the archive and the local copy made for the upload.
  auto cleanup = [temp_folder, snapshot = *temp, fsys]() {
    fsys->Remove(temp_folder, nullptr);
    RemoveSnapshot(snapshot);
  };
  try {
    std::string error;
    if (!fsys->CreateFolder(temp_folder, &error)) throw std::runtime_error(error);
    if (!ZipUtils::Zip(temp->path, archive, CompressionLevel::SmallestSize, false)) {
      Say("Failed zipping snapshot", Message::Type::Error);
      cleanup();
      return;
    }
    auto bytes = engine::files::ReadFile(archive);
    if (!bytes) throw std::runtime_error("Cannot read the archive");
    // The bytes are moved into the request, so sending does not read the archive file again. For
    // "save1" the part is named "save1" and the file "save1.zip".
    auto request = engine::WebRequest::PostMultipart(
        CREATE_SNAPSHOT_URL() + Query(),
        engine::MultipartFile{name, name + ".zip", CONTENT_TYPE_ZIP, std::move(*bytes)});
    SendAndWait(std::move(request), [cleanup](engine::WebRequest& r) {
      if (!Succeeded(r)) {
        WimoLogger::LogError("Failed communicating with server, error: " + SafeError(r));
        FailedCommunicatingWithServerEvent.Invoke();
      } else {
        auto reply = UploadResponse::Read(r.text());
        if (!reply || reply->status != ResponseCodes::STATUS_SUCCESS)
          Say("Failed uploading to server", Message::Type::Error);
        else
          Say("Successfully uploaded game snapshot to server.", Message::Type::Success);
      }
      cleanup();
    });
  } catch (const std::exception& e) {
    WimoLogger::LogError("Failed creating online snapshot '" + name + "'. Message: " + e.what());
    Say("Failed creating snapshot. Check console for details.", Message::Type::Error);
    cleanup();
  }
}

// ---- listing ---------------------------------------------------------------

void GameSnapshotController::GetOnlineSnapshots(SnapshotsCallback done) {
  if (!HasSessionToken()) {
    NotAuthenticated();
    // The callback runs within this call, with an empty list, so a caller waiting for the result
    // is not left hanging.
    if (done) done({});
    return;
  }
  auto request = engine::WebRequest::Get(GET_SNAPSHOTS_URL() + Query());
  SendAndWait(std::move(request), [done = std::move(done)](engine::WebRequest& r) {
    if (!Succeeded(r)) {
      WimoLogger::Log(SafeError(r));
      FailedCommunicatingWithServerEvent.Invoke();
    }
    // A failed request does not stop here: its body is still parsed, and the callback can follow
    // the failure event. A missing reply or any status but success delivers an empty list.
    auto reply = GetSnapshotsResponse::Read(r.text());
    SnapshotList list;
    if (reply) {
      if (reply->status == ResponseCodes::STATUS_FAILED) {
        Say("Failed retrieving snapshots from server", Message::Type::Error);
      } else if (reply->status == ResponseCodes::STATUS_SUCCESS) {
        std::string error;
        if (!reply->GetGameSnapshots(&list, &error)) {
          // One unreadable date fails the whole listing: nothing is delivered.
          WimoLogger::LogError("GameSnapshotController::GetOnlineSnapshots " + error);
          return;
        }
      } else if (reply->status == ResponseCodes::STATUS_UNAUTHENTICATED) {
        NotAuthenticated();
      }
    }
    if (done) done(list);
  });
}

// ---- deletion --------------------------------------------------------------

void GameSnapshotController::RemoveSnapshotOnline(const GameSnapshot& snapshot) {
  if (!HasSessionToken()) {
    NotAuthenticated();
    return;
  }
  Say("Removing " + snapshot.name + " snapshot...", Message::Type::Info);
  // The name is escaped because it is a query value: "a&b" becomes "a%26b" and would otherwise be
  // split into two parameters.
  auto request = engine::WebRequest::Get(DELETE_SNAPSHOTS_URL() + Query() +
                                         "&file=" + engine::WebRequest::EscapeURL(snapshot.name));
  SendAndWait(std::move(request), [snapshot](engine::WebRequest& r) {
    if (!Succeeded(r)) {
      WimoLogger::LogError(SafeError(r));
      FailedCommunicatingWithServerEvent.Invoke();
      return;
    }
    auto reply = BaseResponse::Read(r.text());
    // An unreadable reply gives an empty status; each named case also tests the reply, so it ends
    // in the last branch as unhandled.
    const std::string status = reply ? reply->status : std::string();
    if (reply && status == ResponseCodes::STATUS_FAILED)
      Say("Failed deleting snapshot", Message::Type::Error);
    else if (reply && status == ResponseCodes::STATUS_SUCCESS)
      OnSnapshotDeletedEvent.Invoke(snapshot);
    else if (reply && status == ResponseCodes::STATUS_UNAUTHENTICATED)
      NotAuthenticated();
    else
      Say("Unhandled response from server", Message::Type::Error);
  });
}

// ---- download and restore --------------------------------------------------

void GameSnapshotController::LoadOnline(const GameSnapshot& snapshot) {
  if (!HasSessionToken()) {
    NotAuthenticated();
    return;
  }
  const std::string name = snapshot.name;
  Say("Loading '" + name + "' snapshot...", Message::Type::Info);
  // The snapshot's path is used as the complete address; neither the token nor the bundle id is
  // added here.
  auto request = engine::WebRequest::Get(snapshot.path);
  SendAndWait(std::move(request), [name](engine::WebRequest& r) {
    if (!Succeeded(r)) {
      FailedCommunicatingWithServerEvent.Invoke();
      return;
    }
    const std::string type = r.GetResponseHeader("Content-Type");
    // JSON in place of an archive means the server sent no snapshot, and its status tells which
    // message to show.
    if (type == CONTENT_TYPE_JSON) {
      auto reply = BaseResponse::Read(r.text());
      if (reply && reply->status == ResponseCodes::STATUS_UNAUTHENTICATED)
        NotAuthenticated();
      else if (reply && reply->status == ResponseCodes::STATUS_FAILED)
        Say("Server failed to return a snapshot.", Message::Type::Error);
      else
        Say("Unhandled response from server.", Message::Type::Error);
      return;
    }
    if (type != CONTENT_TYPE_ZIP) {
      Say("Unknown content-type for received file.", Message::Type::Error);
      return;
    }
    if (r.text().empty()) {
      Say("Server returned an empty file", Message::Type::Warning);
      return;
    }
    // Unpack into a staging folder first: nothing is reset unless every entry is good.
    auto fsys = SnapshotFileSystem::Current();
    std::string stage, error;
    if (!NewStagingFolder(&stage, &error)) {
      WimoLogger::LogError("GameSnapshotController::LoadOnline " + error);
      Say("Failed to load '" + name + "'", Message::Type::Error);
      return;
    }
    // Unpacked one level below the staging folder, so removing that folder at the end clears
    // whatever is left, moved or not.
    const std::string files = (fs::path(stage) / "files").string();
    std::istringstream archive(r.text());
    bool ok = fsys->CreateFolder(files, &error) && ZipUtils::Extract(archive, files);
    if (ok) {
      ok = RestoreFrom(files, true, &error);
      // False with no error text is RestoreFrom's sign for an empty set, as from an archive
      // without files. Nothing was reset, so it is a warning and not a failure.
      if (!ok && error.empty()) {
        fsys->Remove(stage, nullptr);
        Say("Server returned an empty file", Message::Type::Warning);
        return;
      }
    } else if (error.empty()) {
      // Reached when Extract fails, since it reports no text of its own. A failed CreateFolder
      // keeps the error it wrote.
      error = "The archive cannot be unpacked";
    }
    // Runs after success and failure alike, before the outcome is reported. A failure to remove
    // the folder does not change the result.
    fsys->Remove(stage, nullptr);
    if (!ok) {
      WimoLogger::LogError("GameSnapshotController::LoadOnline Failed loading '" + name +
                           "': " + error);
      Say("Failed to load '" + name + "'", Message::Type::Error);
      return;
    }
    Say("Loaded '" + name + "' snapshot", Message::Type::Success);
  });
}

}  // namespace WimoWORKS
