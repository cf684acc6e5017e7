/*
 * Runs each file request in two ordered halves, the file work and the callback. Request links a
 * new Turn behind the last one for the same path and starts RunFileTask, which queues the worker
 * task by path, waits until both the task and the previous turn are done, and then calls back. The
 * worker queues are shared between threads under one lock, while the turn map belongs to the main
 * thread. The record helpers build on this: serialising converts on a worker and then writes,
 * deserialising reads and then parses on a worker.
 */
#include "kit/foundation/file/file_wrapper.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <deque>
#include <filesystem>
#include <map>
#include <mutex>
#include <unordered_map>

#include "engine/core/application.h"
#include "engine/core/file_util.h"
#include "engine/core/world.h"

namespace WimoWORKS {

namespace fs = std::filesystem;

// Marks, on the main thread, that a request's callback has been delivered;
// the next request on the same file delivers only after it.
struct FileWrapper::Turn {
  bool done = false;
};

// A worker task that has not been started yet, and its body.
struct FileWrapper::FileTask {
  engine::Task<std::shared_ptr<FileData>> task;
  std::function<std::shared_ptr<FileData>()> body;

  void Start() const {
    // The closure holds its own copies of the task and the body, so this FileTask may be gone by
    // the time the worker runs.
    engine::Tasks::Run([t = task, b = body]() mutable { t.RunAndComplete(b); });
  }
};

namespace {

// Per-file queues of worker tasks; the head runs, the rest wait. Also the one
// lock of the queues. Never destroyed: worker continuations may still reach
// it while the process exits.
struct PendingOperations {
  std::mutex mu;
  std::map<std::string, std::deque<std::function<void()>>> queues;  // starters; head has started
};
PendingOperations& Pending() {
  static auto* p = new PendingOperations();
  return *p;
}

// Main thread only: the last request's turn per file.
std::unordered_map<std::string, std::weak_ptr<void>>& LastTurns() {
  // The pointers are weak, so the map alone keeps no turn alive, and untyped because Turn is
  // private to FileWrapper; Request casts them back.
  static auto* m = new std::unordered_map<std::string, std::weak_ptr<void>>();
  return *m;
}

// With the working directory "/data", "a/./b" becomes "/data/a/b". The work is on the text alone,
// so symbolic links are not resolved. If no absolute path can be formed, the path as given is the
// key.
std::string QueueKey(const std::string& path) {
  std::error_code ec;
  fs::path abs = fs::absolute(fs::path(path), ec);
  if (ec) return path;
  return abs.lexically_normal().string();
}

// Reads errno, so call it straight after the failing call, before anything else can change the
// value.
std::string ErrnoText(const char* what, const std::string& path) {
  return std::string(what) + " " + path + ": " + std::strerror(errno);
}

// A write may take only part of the text: if 4 of 10 bytes are taken, the next pass offers the
// other 6 from offset 4. An interrupted call is repeated, and an empty text succeeds without a
// write.
bool WriteAll(int fd, const std::string& text) {
  size_t off = 0;
  while (off < text.size()) {
    ssize_t n = ::write(fd, text.data() + off, text.size() - off);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    off += static_cast<size_t>(n);
  }
  return true;
}

void ReadBody(FileData& d) {
  std::error_code ec;
  // With an error code argument, exists answers false instead of throwing when the path cannot be
  // examined, so such a path also gives FileNotFound.
  if (!fs::exists(d.path, ec)) {
    d.contents = "File not found";
    d.code = FileTaskCode::FileNotFound;
    return;
  }
  int fd = ::open(d.path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    d.contents = ErrnoText("open", d.path);
    d.code = errno == ENOENT ? FileTaskCode::FileNotFound : FileTaskCode::Error;
    if (d.code == FileTaskCode::FileNotFound) d.contents = "File not found";
    return;
  }
  std::string text;
  char buf[64 * 1024];
  while (true) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      d.contents = ErrnoText("read", d.path);
      d.code = FileTaskCode::Error;
      ::close(fd);
      return;
    }
    if (n == 0) break;
    text.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  // Handed over only at the end of the file, so a read that fails midway never passes on part of
  // the text.
  d.contents = std::move(text);
  d.code = FileTaskCode::Success;
}

void WriteBody(FileData& d) {
  std::string error;
  if (engine::files::WriteFileAtomic(d.path, d.contents, &error)) {
    d.code = FileTaskCode::Success;
  } else {
    d.contents = error;
    d.code = FileTaskCode::Error;
  }
}

// Creates the file when it is missing. Unlike WriteBody it changes the target directly, so an
// append that fails midway can leave part of the text in the file.
void AppendBody(FileData& d) {
  int fd = ::open(d.path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) {
    d.contents = ErrnoText("open", d.path);
    d.code = FileTaskCode::Error;
    return;
  }
  bool ok = WriteAll(fd, d.contents);
  if (!ok) d.contents = ErrnoText("append", d.path);
  // A close can report a write error that was held back, so it counts as a failure too, but it
  // does not replace the text of an earlier one.
  if (::close(fd) != 0 && ok) {
    ok = false;
    d.contents = ErrnoText("close", d.path);
  }
  d.code = ok ? FileTaskCode::Success : FileTaskCode::Error;
}

// Runs a body; any failure it throws becomes Error with its text.
std::function<std::shared_ptr<FileData>()> Guarded(std::shared_ptr<FileData> data,
                                                   void (*body)(FileData&)) {
  return [data, body] {
    try {
      body(*data);
    } catch (const std::exception& e) {
      data->contents = e.what();
      data->code = FileTaskCode::Error;
    } catch (...) {
      data->contents = "unknown failure";
      data->code = FileTaskCode::Error;
    }
    return data;
  };
}

void LogNoInstance(const char* operation, const std::string& path) {
  engine::Debug::LogError(std::string("FileWrapper: No live FileWrapper; ") + operation + " of " +
                          path + " answered Error");
}

}  // namespace

// Nothing runs yet: the body waits in the FileTask until the queue of its path calls Start.
FileWrapper::FileTask FileWrapper::CreateReadTask(std::shared_ptr<FileData> data) {
  return FileTask{{}, Guarded(data, &ReadBody)};
}
FileWrapper::FileTask FileWrapper::CreateWriteTask(std::shared_ptr<FileData> data) {
  return FileTask{{}, Guarded(data, &WriteBody)};
}
FileWrapper::FileTask FileWrapper::CreateAppendTask(std::shared_ptr<FileData> data) {
  return FileTask{{}, Guarded(data, &AppendBody)};
}

void FileWrapper::AddTaskToList(const FileTask& task, const std::shared_ptr<FileData>& data) {
  PendingOperations& p = Pending();
  std::lock_guard<std::mutex> lock(p.mu);
  // Attached before the task can start, so even an operation that ends at once moves the queue on.
  // OnOperationEnded takes the mutex held here, which is not recursive, so a started body must not
  // run inside this call.
  task.task.ContinueWith(
      [data](const engine::Task<std::shared_ptr<FileData>>&) { OnOperationEnded(data); });
  auto& queue = p.queues[data->queue_key];
  queue.push_back([task] { task.Start(); });
  // A size of 1 means the queue was empty, so this request starts now; otherwise OnOperationEnded
  // starts it when the one ahead has ended.
  if (queue.size() == 1) queue.front()();
}

void FileWrapper::OnOperationEnded(const std::shared_ptr<FileData>& data) {
  PendingOperations& p = Pending();
  std::lock_guard<std::mutex> lock(p.mu);
  auto it = p.queues.find(data->queue_key);
  if (it == p.queues.end()) return;
  // Only the head ever runs, so the head is what has ended. With A and B queued, the end of A pops
  // it and starts B; the end of B empties the queue and its key is erased, so no idle path stays
  // in the map.
  it->second.pop_front();
  if (it->second.empty())
    p.queues.erase(it);
  else
    it->second.front()();
}

size_t FileWrapper::PendingOperationCount() {
  PendingOperations& p = Pending();
  std::lock_guard<std::mutex> lock(p.mu);
  size_t n = 0;
  for (auto& [key, queue] : p.queues) n += queue.size();
  return n;
}

engine::Routine FileWrapper::RunFileTask(FileTask task, std::shared_ptr<FileData> data,
                                         std::shared_ptr<Turn> previous, std::shared_ptr<Turn> mine,
                                         bool is_read) {
  // Also marks the turn when the routine is stopped, so later requests on the
  // file are not held back for ever.
  struct TurnGuard {
    std::shared_ptr<Turn> turn;
    ~TurnGuard() { turn->done = true; }
  } guard{mine};

  AddTaskToList(task, data);
  // The worker queue orders the file work, but two tasks may both be finished by the time their
  // routines next check. Waiting for the previous turn as well keeps the callbacks in call order.
  auto ready = [t = task.task, previous] {
    return t.IsCompleted() && (!previous || previous->done);
  };
  if (!ready()) co_await engine::Until(ready);
  previous.reset();

  auto& last = LastTurns();
  auto it = last.find(data->queue_key);
  // Removes the entry only if it is still this request's own. With A and then B on one file, A
  // finds B's turn here and must leave it for the next request to wait on.
  if (it != last.end() && it->second.lock() == mine) last.erase(it);

  // Marked before the callback runs, so no later request has to wait for the callback itself to
  // return.
  mine->done = true;
  if (is_read) {
    if (data->read_callback) {
      // Moved out of the request so that whatever the callback captured is freed with this local,
      // even if a worker closure still holds the FileData.
      auto callback = std::move(data->read_callback);
      if (data->code == FileTaskCode::Success)
        callback(FileTaskCode::Success, data->contents);
      else
        callback(data->code, std::string());
    }
  } else if (data->write_callback) {
    auto callback = std::move(data->write_callback);
    callback(data->code);
  }
}

// Callers must have checked that an instance is live, since it is used here without a test.
void FileWrapper::Request(FileTask task, std::shared_ptr<FileData> data, bool is_read) {
  data->queue_key = QueueKey(data->path);
  auto mine = std::make_shared<Turn>();
  std::shared_ptr<Turn> previous;
  auto& last = LastTurns();
  auto it = last.find(data->queue_key);
  // Read before the map is overwritten below: with A and then B on one file, B takes A's turn as
  // its previous one. An expired entry gives null, which means there is nothing to wait for.
  if (it != last.end()) previous = std::static_pointer_cast<Turn>(it->second.lock());
  last[data->queue_key] = mine;
  instance_->StartRoutine(
      RunFileTask(std::move(task), std::move(data), std::move(previous), mine, is_read));
}

void FileWrapper::ReadFileAsync(const std::string& path, OnFileReadCallback callback) {
  // The path is checked before the instance, so an empty path answers FileNotFound even when no
  // FileWrapper is live.
  if (path.empty()) {
    if (callback) callback(FileTaskCode::FileNotFound, std::string());
    return;
  }
  if (!instance_) {
    LogNoInstance("read", path);
    if (callback) callback(FileTaskCode::Error, std::string());
    return;
  }
  auto data = std::make_shared<FileData>();
  data->path = path;
  data->read_callback = std::move(callback);
  FileTask task = CreateReadTask(data);
  Request(std::move(task), std::move(data), true);
}

void FileWrapper::WriteFileAsync(const std::string& path, const std::string& contents,
                                 OnFileSavedCallback callback) {
  if (path.empty()) {
    if (callback) callback(FileTaskCode::FileNotFound);
    return;
  }
  if (!instance_) {
    LogNoInstance("write", path);
    if (callback) callback(FileTaskCode::Error);
    return;
  }
  auto data = std::make_shared<FileData>();
  data->path = path;
  // The request keeps its own copy, so the caller may change or free its text as soon as the call
  // returns.
  data->contents = contents;
  data->write_callback = std::move(callback);
  FileTask task = CreateWriteTask(data);
  Request(std::move(task), std::move(data), false);
}

// Shares the per-path queue with reads and writes, so a read asked for after a successful append
// sees the added text.
void FileWrapper::AppendFileAsync(const std::string& path, const std::string& contents,
                                  OnFileSavedCallback callback) {
  if (path.empty()) {
    if (callback) callback(FileTaskCode::FileNotFound);
    return;
  }
  if (!instance_) {
    LogNoInstance("append", path);
    if (callback) callback(FileTaskCode::Error);
    return;
  }
  auto data = std::make_shared<FileData>();
  data->path = path;
  data->contents = contents;
  data->write_callback = std::move(callback);
  FileTask task = CreateAppendTask(data);
  Request(std::move(task), std::move(data), false);
}

engine::Routine FileWrapper::RunSerializeTask(std::string path, engine::Task<std::string> convert,
                                              std::function<void(FileTaskCode)> callback) {
  // Predicates are named locals: GCC 12 mishandles lambda temporaries inside co_await.
  auto converted = [convert] { return convert.IsCompleted(); };
  if (!converted()) co_await engine::Until(converted);
  std::string text = convert.Result();
  // The converter in Serialize returns an empty text when it catches an exception, and a
  // successful dump is never empty, so the two cannot be confused.
  if (text.empty()) {
    if (callback) callback(FileTaskCode::Error);
    co_return;
  }
  // Shared, so the write callback still has a valid place to store its result if this routine is
  // stopped first. NotCompleted serves as the mark for still waiting, as a finished write never
  // reports it.
  auto code = std::make_shared<FileTaskCode>(FileTaskCode::NotCompleted);
  WriteFileAsync(path, text, [code](FileTaskCode c) { *code = c; });
  auto written = [code] { return *code != FileTaskCode::NotCompleted; };
  if (!written()) co_await engine::Until(written);
  if (callback) callback(*code);
}

// The place in the file's queue is taken when the converted text is written, not at this call, so
// a plain write made in between goes first. The path is not checked here; WriteFileAsync does
// that.
void FileWrapper::SerializeText(const std::string& path, std::function<std::string()> convert,
                                std::function<void(FileTaskCode)> callback) {
  if (!instance_) {
    LogNoInstance("serialize", path);
    if (callback) callback(FileTaskCode::Error);
    return;
  }
  engine::Task<std::string> task = engine::Tasks::Run(std::move(convert));
  instance_->StartRoutine(RunSerializeTask(path, std::move(task), std::move(callback)));
}

engine::Routine FileWrapper::RunDeserializeTask(std::string path,
                                                std::function<void(const std::string&)> parse,
                                                std::function<void()> deliver) {
  struct Read {
    FileTaskCode code = FileTaskCode::NotCompleted;
    std::string text;
  };
  auto read = std::make_shared<Read>();
  ReadFileAsync(path, [read](FileTaskCode c, const std::string& text) {
    read->text = text;
    read->code = c;
  });
  auto was_read = [read] { return read->code != FileTaskCode::NotCompleted; };
  if (!was_read()) co_await engine::Until(was_read);
  if (read->code == FileTaskCode::Success) {
    // The parse fills the caller's result on a worker, and deliver reads it only once the task is
    // seen completed, so the two never touch it together.
    engine::Task<void> task = engine::Tasks::Run([parse, read] { parse(read->text); });
    auto parsed = [task] { return task.IsCompleted(); };
    if (!parsed()) co_await engine::Until(parsed);
  }
  // Reached after a failed read too; the parse is then skipped and the result in Deserialize is
  // still nullopt.
  deliver();
}

void FileWrapper::DeserializeText(const std::string& path,
                                  std::function<void(const std::string&)> parse,
                                  std::function<void()> deliver) {
  if (!instance_) {
    LogNoInstance("deserialize", path);
    // Called without a test, here and in the routine, so deliver must not be empty. Deserialize
    // passes a wrapper that checks the caller's callback itself.
    deliver();
    return;
  }
  instance_->StartRoutine(RunDeserializeTask(path, std::move(parse), std::move(deliver)));
}

void FileWrapper::Awake() {
  if (instance_ && instance_.get() != this) {
    engine::DestroyImmediate(gameObject());
    return;
  }
  instance_ = this;
  if (engine::World* w = engine::World::Current())
    w->MoveToScene(gameObject(), -1);  // a root kept across loads
}

void FileWrapper::OnDestroy() {
  // A later copy that is destroyed must not clear the pointer, which still names the first
  // instance.
  if (instance_.get() == this) instance_.reset();
}

// Clears only the pointer; the worker queues and the turn map stay as they are.
void FileWrapper::Reset() {
  instance_ = {};
}

}  // namespace WimoWORKS
