/*
 * Holds the application-wide state and passes its events on: quit, pause, links, log lines and
 * start-up hooks. Log lines reach the threaded handlers at once on the calling thread, while the
 * main-thread handlers get lines from other threads through a queue. That queue is emptied by
 * DeliverQueuedLogs(), which each Log() on the main thread also calls.
 */
#include "engine/core/application.h"

#include <cstdio>
#include <mutex>

#include "engine/core/tasks.h"
#include "engine/core/world.h"

namespace engine {

const char* LogTypeName(LogType t) {
  switch (t) {
    case LogType::Error: return "Error";
    case LogType::Assert: return "Assert";
    case LogType::Warning: return "Warning";
    case LogType::Log: return "Log";
    case LogType::Exception: return "Exception";
  }
  return "Log";
}

namespace {
struct QueuedLog {
  std::string message, stack;
  LogType type;
};
std::mutex g_log_mu;
std::vector<QueuedLog> g_log_queue;
std::mutex g_echo_mu;
// Counted per thread, so a handler that logs on one thread does not use up the nesting allowed to
// another.
thread_local int g_log_depth = 0;

struct Hook {
  std::string name;
  std::function<void()> fn;
};
// Function-local statics are built on first use, so a hook can be added even from another file's
// static initializer.
std::vector<Hook>& Hooks(StartupStage s) {
  static std::vector<Hook> before, after;
  return s == StartupStage::BeforeFirstScene ? before : after;
}
}  // namespace

void Application::SetPersistentDataPath(const std::string& p) { persistent_data_path_ = p; }

void Application::Quit() {
  quit_requested_ = true;
  World* w = World::Current();
  // Inside a frame only the flag is set, so the world is not shut down underneath the code that is
  // running in it.
  if (w && !w->inFrame()) w->Shutdown();
}

void Application::SetPaused(bool paused) {
  if (paused_ == paused) return;
  paused_ = paused;
  if (World* w = World::Current()) w->BroadcastPause(paused);
}

void Application::OpenURL(const std::string& url) {
  Log(LogType::Log, "Application.OpenURL: " + url);
  urlOpened.Invoke(url);
}

void Application::RaiseDeepLink(const std::string& url) {
  absolute_url_ = url;
  deepLinkActivated.Invoke(url);
}

void Application::Log(LogType type, const std::string& message, const std::string& stack) {
  if (g_log_depth > 4) return;  // a handler that logs about every line would never end
  ++g_log_depth;
  logMessageReceivedThreaded.Invoke(message, stack, type);
  if (log_echo_) {
    std::lock_guard<std::mutex> l(g_echo_mu);
    std::fprintf(stderr, "[%s] %s\n", LogTypeName(type), message.c_str());
  }
  if (MainThread::IsMainThread()) {
    // Lines already queued by other threads go out first, so handlers see them before this one.
    DeliverQueuedLogs();
    logMessageReceived.Invoke(message, stack, type);
  } else {
    std::lock_guard<std::mutex> l(g_log_mu);
    g_log_queue.push_back({message, stack, type});
  }
  --g_log_depth;
}

void Application::DeliverQueuedLogs() {
  std::vector<QueuedLog> q;
  {
    std::lock_guard<std::mutex> l(g_log_mu);
    if (g_log_queue.empty()) return;
    // The queue is taken over under the lock but delivered outside it. A handler that logs comes
    // back into this method, and locking g_log_mu again on the same thread would hang.
    q.swap(g_log_queue);
  }
  for (auto& e : q) logMessageReceived.Invoke(e.message, e.stack, e.type);
}

void Application::AddStartupHook(StartupStage stage, std::string name, std::function<void()> fn) {
  Hooks(stage).push_back({std::move(name), std::move(fn)});
}

void Application::RunStartupHooks(StartupStage stage) {
  auto hooks = Hooks(stage);  // a hook may add hooks; those run from the next call
  for (auto& h : hooks) {
    // A hook that throws a standard exception is logged by name and the remaining hooks still run.
    try {
      h.fn();
    } catch (const std::exception& e) {
      Log(LogType::Exception, "Start-up hook " + h.name + ": " + e.what());
    }
  }
}

std::vector<std::string> Application::StartupHookNames(StartupStage stage) {
  std::vector<std::string> names;
  for (auto& h : Hooks(stage)) names.push_back(h.name);
  return names;
}

// Log handlers, the echo setting and the persistent data path are not touched here and carry over.
void Application::Reset() {
  platform_ = "Android";
  identifier_ = "com.wimo.demo";
  version_ = "1.0.0";
  product_name_ = "Wimo Demo";
  system_language_ = "English";
  target_frame_rate_ = -1;
  reachability_ = NetworkReachability::ReachableViaLocalAreaNetwork;
  urlOpened.Clear();
  deepLinkActivated.Clear();
  quit_requested_ = false;
  paused_ = false;
  focused_ = true;
  absolute_url_.clear();
  Hooks(StartupStage::BeforeFirstScene).clear();
  Hooks(StartupStage::AfterFirstSceneLoad).clear();
}

}  // namespace engine
