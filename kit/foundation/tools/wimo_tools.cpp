/*
 * Puts the native tools library behind one component. Direct calls go through the shared bridge
 * and give a neutral result when there is none; asynchronous reads and writes are small state
 * machines queued under their plain key. Such an operation encrypts on a worker task, asks the
 * bridge, and waits until OnReceiveNativeEvent has put a matching answer into receivedAsyncValues;
 * Update moves it on. The queues are shared by all components, and an emptied queue is erased at
 * once, which lets the loops use front() unchecked. Awake must make the bridge before Init uses
 * it.
 */
#include "kit/foundation/tools/wimo_tools.h"

#include <deque>
#include <map>
#include <stdexcept>
#include <utility>

#include "engine/core/tasks.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "kit/foundation/app_config/app_config.h"
#include "kit/foundation/diagnostics/sdk_debug.h"
#include "kit/foundation/platform_utils.h"
#include "kit/foundation/saved_data/saved_data.h"
#include "kit/foundation/system_utils.h"
#include "kit/foundation/time_utils.h"
#include "kit/foundation/tools/i_vexa_listener.h"
#include "kit/foundation/tools/utils.h"
#include "kit/foundation/tools/wimo_pulse_listener.h"
#include "kit/foundation/tools/wimo_tools_android.h"
#include "kit/foundation/wimo_logger.h"

namespace WimoWORKS {

namespace {

using Logging::WimoLogger;
using Tools::WimoToolsAsyncData;
using TextTask = engine::Task<std::string>;

// One queued asynchronous read or write, stepped once per frame.
struct AsyncOperation {
  // A read passes through these in order; a write goes from Found straight to Finishing. Waiting
  // is skipped when the answer is already there right after the request. In that case, with worker
  // tasks that finish in time, a read queued in frame 100 calls back in frame 104 and a write in
  // frame 103.
  enum class Step { Encrypting, Waiting, Found, Decrypting, Finishing };

  bool is_get = true;
  std::string key;
  std::optional<std::string> value;
  std::string default_value;
  std::function<void(const std::string&)> on_get;
  std::function<void(bool)> on_set;
  // Shared ownership keeps the cipher alive if the component is destroyed before the operation
  // ends.
  std::shared_ptr<Cryptography::AES> aes;

  Step step = Step::Encrypting;
  int started_frame = -1;
  // Grows only while the operation is at the front, so time spent queued behind others on the same
  // key does not count towards the time-out.
  double elapsed = 0;
  TextTask key_task;
  TextTask value_task;
  TextTask plain_task;
  // The key as sent to the bridge; answers are matched against this text, not the plain key.
  std::string encrypted_key;
  std::optional<std::string> answer;
  std::string result;
};

using OperationQueue = std::deque<std::unique_ptr<AsyncOperation>>;
// Only the front operation of each queue is running; those behind it have no tasks yet.
std::map<std::string, OperationQueue> pending_operations;
std::vector<std::pair<std::string, AsyncOperation*>> tick_fronts;

// The lambda holds copies, so the worker never touches the operation, which may time out and be
// destroyed meanwhile. When Encrypt gives no result the task yields an empty text.
TextTask EncryptLater(const std::shared_ptr<Cryptography::AES>& aes,
                      const std::optional<std::string>& text) {
  return engine::Tasks::Run([aes, text] { return aes->Encrypt(text).value_or(""); });
}

void Start(AsyncOperation& op) {
  op.started_frame = engine::Time::frameCount();
  op.key_task = EncryptLater(op.aes, op.key);
  if (!op.is_get) op.value_task = EncryptLater(op.aes, op.value);
}

// Takes the first answer for this operation's encrypted key from the list.
bool Scan(AsyncOperation& op) {
  const char* operation = op.is_get ? WimoToolsAsyncData::EVENT_GET : WimoToolsAsyncData::EVENT_SET;
  auto& list = WimoTools::receivedAsyncValues;
  for (auto it = list.begin(); it != list.end(); ++it) {
    // The kind must match too, so that a read does not take the answer to a write on the same key.
    if (it->key == op.encrypted_key && it->operation == operation) {
      op.answer = std::move(it->value);
      // The erase invalidates the iterator, hence the immediate return; further matches stay for
      // later operations.
      list.erase(it);
      return true;
    }
  }
  return false;
}

void Queue(std::unique_ptr<AsyncOperation> op) {
  OperationQueue& queue = pending_operations[op->key];
  AsyncOperation* raw = op.get();
  queue.push_back(std::move(op));
  // A size of 1 means that nothing else runs on this key. Otherwise End starts the operation when
  // its turn comes.
  if (queue.size() == 1) Start(*raw);
}

// Removes the finished front operation of its key and starts the next one.
void End(const std::string& key) {
  auto it = pending_operations.find(key);
  if (it == pending_operations.end() || it->second.empty()) return;
  // Keep the finished operation alive until its key's queue has moved on.
  std::unique_ptr<AsyncOperation> done = std::move(it->second.front());
  it->second.pop_front();
  // No empty queue may stay in the map: TickOperations and WaitForBackgroundWork read front()
  // without a test.
  if (it->second.empty()) {
    pending_operations.erase(it);
    return;
  }
  Start(*it->second.front());
}

// Runs while the operation is still at the front of its queue. A callback that queues another one
// on the same key therefore only appends it, and End starts it afterwards.
void Finish(AsyncOperation& op, bool timed_out) {
  if (op.is_get) {
    std::string value = timed_out ? op.default_value : op.result;
    if (op.on_get) op.on_get(value);
  } else if (op.on_set) {
    op.on_set(!timed_out);
  }
}

// One frame of an operation; true once it has called its callback.
bool Tick(AsyncOperation& op) {
  // The starting frame does not count, so an operation started by End or by a callback during this
  // pass takes its first step in the next frame.
  if (op.started_frame == engine::Time::frameCount()) return false;
  op.elapsed += TimeUtils::capped_unscaled_delta_time();
  IWimoToolsNativeBridge* bridge = WimoTools::wimoTools.get();
  switch (op.step) {
    case AsyncOperation::Step::Encrypting:
      if (!op.key_task.IsCompleted() || (!op.is_get && !op.value_task.IsCompleted())) break;
      op.encrypted_key = op.key_task.Result();
      // Without a bridge no request is sent, and the operation normally stays in Waiting until the
      // time-out.
      if (bridge) {
        if (op.is_get)
          bridge->GetValueAsync(op.encrypted_key, op.default_value);
        else
          bridge->SetValueAsync(op.encrypted_key, op.value_task.Result());
      }
      // Looks at once, because the answer may have been listed during the bridge call; this saves
      // a frame.
      op.step = Scan(op) ? AsyncOperation::Step::Found : AsyncOperation::Step::Waiting;
      break;
    case AsyncOperation::Step::Waiting:
      if (Scan(op)) op.step = AsyncOperation::Step::Found;
      break;
    case AsyncOperation::Step::Found:
      if (op.is_get) {
        auto aes = op.aes;
        // Copies for the worker, since a time-out or Reset can destroy the operation while the
        // task runs. A failed decryption gives the default.
        std::optional<std::string> answer = op.answer;
        std::string fallback = op.default_value;
        op.plain_task = engine::Tasks::Run(
            [aes, answer, fallback] { return aes->Decrypt(answer).value_or(fallback); });
        op.step = AsyncOperation::Step::Decrypting;
      } else {
        op.step = AsyncOperation::Step::Finishing;
      }
      break;
    case AsyncOperation::Step::Decrypting:
      if (!op.plain_task.IsCompleted()) break;
      op.result = op.plain_task.Result();
      op.step = AsyncOperation::Step::Finishing;
      break;
    case AsyncOperation::Step::Finishing:
      Finish(op, false);
      return true;
  }
  // Tested after the step, so an operation that only reaches Finishing in the frame where the
  // limit is hit still ends as timed out. One that was already in Finishing has returned above
  // with its result.
  if (op.elapsed >= WimoTools::ASYNC_TIMEOUT_SECONDS) {
    WimoLogger::LogWarning(std::string("WimoTools: asynchronous ") +
                           (op.is_get ? "read" : "write") + " of \"" + op.key +
                           "\" got no answer within " +
                           std::to_string(static_cast<int>(WimoTools::ASYNC_TIMEOUT_SECONDS)) +
                           " s; it ends with " + (op.is_get ? "the default" : "false"));
    Finish(op, true);
    return true;
  }
  return false;
}

IWimoToolsNativeBridge* Bridge() {
  return WimoTools::wimoTools.get();
}

}  // namespace

WimoTools::WimoTools() : aes(std::make_shared<Cryptography::AES>()) {}

std::string WimoTools::GetDeviceLanguage() {
  return WimoToolsAndroid().GetDeviceLanguage();
}

size_t WimoTools::PendingOperationCount(const std::string& key) {
  // Uses find because operator[] would add an empty queue for an unknown key.
  auto it = pending_operations.find(key);
  return it == pending_operations.end() ? 0 : it->second.size();
}

size_t WimoTools::PendingOperationCount() {
  size_t n = 0;
  for (auto& [key, queue] : pending_operations) n += queue.size();
  return n;
}

void WimoTools::WaitForBackgroundWork() {
  // Looking at the fronts is enough, since the others have not been started. Just two steps have
  // tasks to wait for.
  for (auto& [key, queue] : pending_operations) {
    AsyncOperation& op = *queue.front();
    if (op.step == AsyncOperation::Step::Encrypting) {
      op.key_task.Wait();
      if (!op.is_get) op.value_task.Wait();
    } else if (op.step == AsyncOperation::Step::Decrypting) {
      op.plain_task.Wait();
    }
  }
}

void WimoTools::Awake() {
  if (!instance) {
    // A bridge that is already set is kept. Init calls it without a null test, so it must exist by
    // then.
    if (!wimoTools) wimoTools = std::make_shared<WimoToolsAndroid>();
    instance = this;
    Init();
    if (transform()->parent()) transform()->SetParent(nullptr, true);
    // A second component on another object takes that whole object down with it. One on the same
    // object stays, but Start and Update ignore it.
    if (engine::World* world = engine::World::Current()) world->MoveToScene(gameObject(), -1);
  } else if (instance->gameObject() != gameObject()) {
    engine::Destroy(gameObject());
  }
}

void WimoTools::Init() {
  // The flag is static: a later component in the same run does not start the library again, though
  // it does repeat the install step below.
  if (!isInitialized) {
    // Cleared before the library starts, so that answers arriving from then on are kept.
    receivedAsyncValues.clear();
    wimoTools->Init(gameObject()->name());
    SetPlatformName(PlatformUtils::GetCurrentPlatformName("android"));
    wimoTools->SetProductionAppId(AppConfig::production_app_id);
    isInitialized = true;
  }
  InstallTrackerStep();
}

void WimoTools::InstallTrackerStep() {
  if (!SavedData::first_run) return;
  int64_t now = engine::Time::UtcMilliseconds() / 1000;
  // The cutoff is in Unix seconds: 72 * 3600 is 259200, so at 1000000 it is 740800. Old records go
  // first, so that an expired one is not reported.
  RemoveInstallTackerOlderThan(now - INSTALL_TRACKER_MAX_AGE_SECONDS);
  std::string bundle_id = SystemUtils::GetBundleID();
  auto records = GetInstallTrackerByTarget(bundle_id);
  // Both tests are needed, as the list can be absent or present but empty. Only the first record
  // is reported, and the pulse listener must be registered by now.
  if (records && !records->empty()) WimoPulseListener::TrackInstall(records->front());
  // Comes after the read and covers all records for this app, reported or not, so that they are
  // not found again.
  RemoveInstallTackerByTarget(bundle_id);
}

void WimoTools::Start() {
  if (instance.get() != this) return;
  SDKDebug::InitDebugService(SDKDebug::ServiceName::WimoTools);
  if (SDKDebug::IsServiceInTestMode(SDKDebug::ServiceName::WimoTools)) SetDebugMode(true);
}

void WimoTools::Update() {
  if (instance.get() != this) return;
  // Comes before the tick, so that an asynchronous answer delivered here can be taken in this same
  // frame.
  Tools::IVexaListener::DeliverEarlyMessages();
  TickOperations();
}

void WimoTools::TickOperations() {
  if (pending_operations.empty()) return;
  tick_fronts.clear();
  // Works from a snapshot, because callbacks may add or erase queues and would disturb a loop over
  // the map itself. A key added during the pass is first stepped in the next frame.
  for (auto& [key, queue] : pending_operations) tick_fronts.emplace_back(key, queue.front().get());
  for (auto& [key, op] : tick_fronts) {
    // A callback that ran earlier in this pass may have changed the queues.
    auto it = pending_operations.find(key);
    if (it == pending_operations.end() || it->second.empty() || it->second.front().get() != op)
      continue;
    // The key is the snapshot's own copy, so it stays valid while End destroys the operation.
    if (Tick(*op)) End(key);
  }
}

void WimoTools::SetDebugMode(bool enabled) {
  if (auto* b = Bridge()) b->SetDebugMode(enabled);
}

void WimoTools::SetPlatformName(const std::string& platform_name) {
  if (auto* b = Bridge()) b->SetPlatformName(platform_name);
}

void WimoTools::SetProductionAppId(const std::string& app_id) {
  if (auto* b = Bridge()) b->SetProductionAppId(app_id);
}

void WimoTools::SetValue(const std::optional<std::string>& key,
                         const std::optional<std::string>& value) {
  // Encrypts on the calling thread, unlike SetValueAsync. Both results are checked before the
  // bridge is called, so a half-valid pair stores nothing.
  auto encrypted_key = aes->Encrypt(key);
  auto encrypted_value = aes->Encrypt(value);
  if (!encrypted_key || !encrypted_value) {
    WimoLogger::LogError("WimoTools: SetValue needs a key and a value; nothing was stored");
    return;
  }
  if (auto* b = Bridge()) b->SetValue(*encrypted_key, *encrypted_value);
}

std::string WimoTools::GetValue(const std::optional<std::string>& key,
                                const std::string& _default_value) {
  IWimoToolsNativeBridge* b = Bridge();
  auto encrypted_key = aes->Encrypt(key);
  if (!b || !encrypted_key) return _default_value;
  // The default goes to the bridge as plain text, and an answer that does not decrypt is replaced
  // by the default here.
  auto plain = aes->Decrypt(b->GetValue(*encrypted_key, _default_value));
  return plain ? *plain : _default_value;
}

void WimoTools::RemoveValue(const std::optional<std::string>& key) {
  auto encrypted_key = aes->Encrypt(key);
  if (!encrypted_key) {
    WimoLogger::LogError("WimoTools: RemoveValue needs a key");
    return;
  }
  if (auto* b = Bridge()) b->RemoveValue(*encrypted_key);
}

bool WimoTools::ContainsDataInPackage(const std::string& data) {
  auto* b = Bridge();
  return b && b->ContainsDataInPackage(data);
}

void WimoTools::RequestDeviceId() {
  if (auto* b = Bridge()) b->RequestDeviceId();
}

void WimoTools::RequestInstallReferer() {
  std::optional<InstallRefererData> saved;
  if (InstallRefererData::TryGetFromSavedData(&saved) && saved) {
    // Subscribers are called before this function returns, so they must be added before the
    // request.
    onReceivedInstallReferer.Invoke(*saved);
    return;
  }
  if (auto* b = Bridge()) b->RequestInstallReferer();
}

std::string WimoTools::EncryptAES256(const std::string& data) {
  auto* b = Bridge();
  // Uses the library's own encryption, not the `aes` member. An empty result can mean that there
  // is no bridge.
  return b ? b->encryptAES256(data) : "";
}

std::string WimoTools::DecryptAES256(const std::string& data) {
  auto* b = Bridge();
  return b ? b->decryptAES256(data) : "";
}

int32_t WimoTools::GetCurrentlyUsedMemory() {
  auto* b = Bridge();
  // -1 means that there is no bridge, so callers must test for it before calculating with the
  // figure.
  return b ? b->GetCurrentlyUsedMemory() : -1;
}

int32_t WimoTools::GetTotalAvailableMemory() {
  auto* b = Bridge();
  return b ? b->GetTotalAvailableMemory() : -1;
}

std::optional<std::string> WimoTools::GetSharedPrefValue(const std::string& key) {
  auto* b = Bridge();
  return b ? b->GetSharedPrefsValue(key) : std::nullopt;
}

std::optional<std::string> WimoTools::GetSharedStoragePath() {
  auto* b = Bridge();
  return b ? b->GetSharedStoragePath() : std::nullopt;
}

std::optional<std::string> WimoTools::GetInstalledAppsString() {
  auto* b = Bridge();
  return b ? b->GetInstalledAppsString() : std::nullopt;
}

std::optional<std::vector<InstallTrackerData>> WimoTools::GetInstallTrackerByTarget(
    const std::string& target) {
  auto* b = Bridge();
  if (!b) return std::nullopt;
  std::optional<std::string> answer = b->GetInstallTrackerByTarget(target);
  // No answer gives an absent result, while the text "[]" gives a present list with no records.
  if (!answer || answer->empty()) return std::nullopt;
  std::string why;
  auto records = InstallTrackerData::ListFromJson(*answer, &why);
  if (!records) WimoLogger::LogError("WimoTools: install tracker records ignored: " + why);
  return records;
}

void WimoTools::SaveInstallTracker(const InstallTrackerData& data) {
  if (auto* b = Bridge()) b->SaveInstallTracker(data);
}

void WimoTools::RemoveInstallTackerByTarget(const std::string& target) {
  if (auto* b = Bridge()) b->RemoveInstallTackerByTarget(target);
}

void WimoTools::RemoveInstallTackerBySource(const std::string& source) {
  if (auto* b = Bridge()) b->RemoveInstallTackerBySource(source);
}

void WimoTools::RemoveInstallTackerOlderThan(int64_t time) {
  if (auto* b = Bridge()) b->RemoveInstallTackerOlderThan(time);
}

void WimoTools::OnReceiveNativeEvent(const std::string& key_value_pair) {
  if (key_value_pair.empty()) return;
  std::string why;
  auto message = Tools::Utils::ParseEventJson(key_value_pair, &why);
  if (!message) {
    WimoLogger::LogError("WimoTools: ignored a native event message: " + why);
    return;
  }
  // A message without a key is dropped silently; only unreadable text is logged.
  if (!message->key || message->key->empty()) return;
  TryInvokeEvent(*message->key, message->value);
}

void WimoTools::TryInvokeEvent(const std::string& event_key,
                               const std::optional<std::string>& event_value) {
  try {
    if (event_key == EVENT_ON_RECEIVED_DEVICE_APP_SET_ID) {
      onReceivedDeviceAppSetId.Invoke(event_value.value_or(""));
    } else if (event_key == EVENT_ON_RECEIVED_INSTALL_REFERER) {
      InstallRefererData data(event_value);
      onReceivedInstallReferer.Invoke(data);
    } else if (event_key == EVENT_ON_RECEIVED_VALUE_ASYNC) {
      // Preset for the case of an absent value, where FromJson is not called to supply a reason.
      std::string why = "no answer text";
      auto answer = event_value ? WimoToolsAsyncData::FromJson(*event_value, &why) : std::nullopt;
      if (answer)
        receivedAsyncValues.push_back(std::move(*answer));
      else
        WimoLogger::LogError("WimoTools: ignored an asynchronous answer: " + why);
    } else if (event_key == EVENT_ON_RECEIVED_ANR) {
      onReceivedANR.Invoke(event_value.value_or(""));
    } else {
      WimoLogger::LogWarning("Event not registered. Received Key = " + event_key +
                             ", Values = " + event_value.value_or("") + ".");
    }
  } catch (const std::out_of_range&) {
    WimoLogger::LogError("Failed invoking '" + event_key +
                         "' event. Too few event arguments provided.");
  } catch (const std::exception& e) {
    WimoLogger::LogException(e);
  }
}

void WimoTools::GetValueAsync(const std::optional<std::string>& key,
                              std::function<void(const std::string&)> callback,
                              const std::string& default_value) {
  if (!callback) {
    WimoLogger::LogError("WimoTools: GetValueAsync needs a callback");
    return;
  }
  if (!key) {
    // Runs before GetValueAsync returns, whereas a queued read calls back in a later frame.
    callback(default_value);
    return;
  }
  auto op = std::make_unique<AsyncOperation>();
  op->is_get = true;
  op->key = *key;
  op->default_value = default_value;
  op->on_get = std::move(callback);
  op->aes = aes;
  Queue(std::move(op));
}

void WimoTools::SetValueAsync(const std::optional<std::string>& key,
                              const std::optional<std::string>& value,
                              std::function<void(bool)> callback) {
  if (!key) {
    if (callback) callback(false);
    return;
  }
  auto op = std::make_unique<AsyncOperation>();
  op->is_get = false;
  op->key = *key;
  // An absent value is still queued, unlike in SetValue, which refuses it.
  op->value = value;
  op->on_set = std::move(callback);
  op->aes = aes;
  Queue(std::move(op));
}

void WimoTools::Reset() {
  wimoTools.reset();
  isInitialized = false;
  instance = {};
  onReceivedDeviceAppSetId.Clear();
  onReceivedInstallReferer.Clear();
  onReceivedANR.Clear();
  receivedAsyncValues.clear();
  // Dropped operations do not call their callbacks. Worker tasks still running hold their own
  // copies of the cipher and texts.
  pending_operations.clear();
  tick_fronts.clear();
}

}  // namespace WimoWORKS
