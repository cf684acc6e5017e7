#include "kit/foundation/saved_data/saved_data.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <limits>
#include <memory>
#include <mutex>
#include <string_view>

#include "engine/core/application.h"
#include "engine/core/file_system.h"
#include "engine/core/file_util.h"
#include "engine/core/json_reader.h"
#include "engine/core/random.h"
#include "engine/core/stored_settings.h"
#include "engine/core/tasks.h"
#include "engine/core/time.h"
#include "kit/foundation/math_utils.h"
#include "kit/foundation/saved_data/error_report_transport.h"
#include "kit/foundation/saved_data/firebase_event_sink.h"
#include "kit/foundation/system_utils.h"
#include "kit/foundation/time_utils.h"
#include "kit/foundation/utf8.h"
#include "kit/foundation/wimo_logger.h"

namespace WimoWORKS {

namespace {

constexpr const char* kReportPath = "/v3/insert/temp_event";

// ---- reading -------------------------------------------------------------------

// A file's text, with room past its end that the reader may read.
struct PaddedText {
  std::unique_ptr<char[]> data;
  size_t size = 0;
  std::string_view view() const { return {data.get(), size}; }
};

// The whole file, without a second copy for the reader.
std::optional<PaddedText> ReadPadded(const std::string& path) {
  std::optional<engine::files::PaddedFile> f =
      engine::files::ReadFilePadded(path, SavedDataParserPairs::kReadPadding);
  if (!f) return std::nullopt;
  return PaddedText{std::move(f->data), f->size};
}

// A folder and a file name joined as engine::files::Join joins them, without
// taking the folder apart.
std::string JoinName(const std::string& folder, const char* name) {
  if (folder.empty()) return name;
  std::string out;
  out.reserve(folder.size() + 1 + std::strlen(name));
  out += folder;
  if (out.back() != '/') out += '/';
  out += name;
  return out;
}

// Whether anything is at `path` (links followed), as engine::files::Exists
// tells, without building a path object.
bool PathExists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

// The canonical absolute form of a folder (one folder typed two ways is one folder).
std::string CanonicalFolder(const std::string& path) {
  if (!path.empty()) {
    // An existing folder resolves in one call; a missing one the general way.
    std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.c_str(), nullptr), &std::free);
    if (real) return real.get();
  }
  return engine::files::CanonicalPath(path);
}

void ReportUnreadable(const std::string& path, const std::string& error) {
  std::string message = "SavedData::GetSavedData: Failed To read " + path + " " + error;
  SavedData::SendError(message);
  Logging::WimoLogger::Log(message);
}

// The store of the first readable file of a folder, as GetSavedData finds it.
struct Loaded {
  OrderedStringMap store;
  PaddedText text;        // the file text it was read from
  size_t pair_count = 0;  // pairs in that file (a key given twice counts twice)
};

Loaded LoadFolder(const std::string& folder) {
  Loaded out;
  for (const char* name :
       {SavedData::SAVED_DATA_FILE, SavedData::SAVED_DATA_FILE_TEMP, SavedData::SAVED_DATA_FILE_BACKUP}) {
    const std::string path = JoinName(folder, name);
    std::optional<PaddedText> text = ReadPadded(path);
    if (!text) continue;
    std::string error;
    std::optional<OrderedStringMap> store =
        SavedDataParserPairs::ParseStore(text->view(), &error, &out.pair_count, true);
    if (!store) {
      ReportUnreadable(path, error);
      continue;
    }
    out.store = std::move(*store);
    out.text = std::move(*text);
    return out;
  }
  out.pair_count = 0;
  return out;
}

// ---- write queue -------------------------------------------------------------

struct WriteJob {
  std::string text;
  std::string folder;
  bool flush_settings = false;
  bool main_store = false;  // the store's own save, retried when it fails
  // Set when the job holds the file text the store was just loaded from
  // (`loaded`, in place of `text`): it writes that store with `updates` set on
  // it, in order (what Init did to the store on the main thread).
  bool from_loaded = false;
  PaddedText loaded;
  std::vector<std::pair<std::string, std::string>> updates;
};

// The keys Init sets on a loaded store, in the order it sets them.
constexpr const char* kInitKeys[] = {"last_launch_version_code", "player_id",
                                     "session_num",              "total_play_time",
                                     "first_launch_timestamp",   "first_launch_version_code"};

// Jobs run one at a time in queue order. The head is the running job.
struct SaveQueue {
  std::mutex mu;
  std::condition_variable cv;
  std::deque<std::shared_ptr<WriteJob>> jobs;
  bool closed = false;  // replaced by Init: starts nothing more
};

std::shared_ptr<SaveQueue> g_queue = std::make_shared<SaveQueue>();
// Only one job writes the saved-data files at a time, whichever queue it is in.
std::mutex g_file_mu;
std::atomic<size_t> g_queued_writes{0};
// Set by the worker when the last save of the store failed, cleared when one
// succeeds; the main thread then marks the store modified again.
std::atomic<bool> g_save_failed{false};

void RunJob(const WriteJob& job);

void OnOperationEnded(const std::shared_ptr<SaveQueue>& q);

// Caller holds q->mu.
void StartHead(const std::shared_ptr<SaveQueue>& q) {
  std::shared_ptr<WriteJob> job = q->jobs.front();
  engine::Tasks::Run([q, job] {
    try {
      RunJob(*job);
    } catch (const std::exception& e) {
      Logging::WimoLogger::Log(std::string("SavedData: write failed: ") + e.what());
    } catch (...) {
      Logging::WimoLogger::Log("SavedData: write failed");
    }
    OnOperationEnded(q);
  });
}

void AddTaskToList(const std::shared_ptr<SaveQueue>& q, std::shared_ptr<WriteJob> job) {
  std::lock_guard<std::mutex> l(q->mu);
  q->jobs.push_back(std::move(job));
  if (q->jobs.size() == 1) StartHead(q);
}

void OnOperationEnded(const std::shared_ptr<SaveQueue>& q) {
  std::lock_guard<std::mutex> l(q->mu);
  if (!q->jobs.empty()) q->jobs.pop_front();
  if (!q->closed && !q->jobs.empty()) StartHead(q);
  q->cv.notify_all();
}

bool WaitEmpty(const std::shared_ptr<SaveQueue>& q, double timeout_seconds) {
  std::unique_lock<std::mutex> l(q->mu);
  return q->cv.wait_for(l, std::chrono::duration<double>(timeout_seconds),
                        [&] { return q->jobs.empty(); });
}

void QueueWrite(std::shared_ptr<WriteJob> job, const std::string& sub_folder) {
  job->folder = sub_folder.empty()
                    ? engine::Application::persistentDataPath()
                    : engine::files::Join(engine::Application::persistentDataPath(), sub_folder);
  ++g_queued_writes;
  AddTaskToList(g_queue, std::move(job));
}

// A write of the store's own file (the stored settings flushed after it).
void QueueStoreWrite(std::shared_ptr<WriteJob> job, const std::string& sub_folder) {
  job->flush_settings = true;
  job->main_store = sub_folder.empty();
  QueueWrite(std::move(job), sub_folder);
}

// ---- file operations (worker) -------------------------------------------------

std::string ErrnoText(const char* what) {
  return std::string(what) + ": " + std::strerror(errno);
}

void WriteStep(const char* step) {
  if (auto hook = SavedData::write_step_hook.load()) hook(step);
}

// Writes the whole text, flushes it to storage and closes; replaces any
// earlier content.
bool WriteSynced(const std::string& path, const std::string& text, std::string* error) {
  std::shared_ptr<engine::files::FileSystem> fs = engine::files::CurrentFileSystem();
  int fd = fs->Open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return *error = ErrnoText("open"), false;
  size_t off = 0;
  while (off < text.size()) {
    ssize_t n = fs->Write(fd, text.data() + off, text.size() - off);
    if (n < 0) {
      if (errno == EINTR) continue;
      *error = ErrnoText("write");
      fs->Close(fd);
      return false;
    }
    off += static_cast<size_t>(n);
  }
  if (fs->Fsync(fd) != 0) {
    *error = ErrnoText("fsync");
    fs->Close(fd);
    return false;
  }
  if (fs->Close(fd) != 0) return *error = ErrnoText("close"), false;
  return true;
}

// Puts `temp` in place of `main` and keeps the old main as `backup`. The main
// file exists, old or new and whole, at every moment: the backup is made as a
// second link to the old main before the rename replaces it.
bool ReplaceKeepingBackup(const std::string& folder, const std::string& temp,
                          const std::string& main, const std::string& backup, std::string* error) {
  std::shared_ptr<engine::files::FileSystem> fs = engine::files::CurrentFileSystem();
  if (fs->Unlink(backup) != 0 && errno != ENOENT) return *error = ErrnoText("unlink"), false;
  if (fs->Link(main, backup) != 0) {
    // No hard links here: copy the old main instead.
    auto old = engine::files::ReadFile(main);
    if (!old) return *error = ErrnoText("read"), false;
    if (!engine::files::WriteFileAtomic(backup, *old, error)) return false;
  }
  WriteStep("backup_kept");
  if (fs->Rename(temp, main) != 0) return *error = ErrnoText("rename"), false;
  // Until the folder is synced the new main may not survive a power cut.
  if (fs->SyncDirectory(folder) != 0) return *error = ErrnoText("fsync folder"), false;
  return true;
}

// The file text of the store loaded from `loaded` with `updates` set on it.
std::optional<std::string> RebuildLoadedStore(const WriteJob& job) {
  std::string error;
  std::optional<OrderedStringMap> store =
      SavedDataParserPairs::ParseStore(job.loaded.view(), &error, nullptr, true);
  if (!store) {
    Logging::WimoLogger::LogError("SavedData: could not read the loaded file again: " + error);
    return std::nullopt;
  }
  for (const auto& [k, v] : job.updates) store->Set(k, v);
  return SavedData::GenerateJSON(*store);
}

void RunJob(const WriteJob& job) {
  std::optional<std::string> rebuilt;
  if (job.from_loaded && !(rebuilt = RebuildLoadedStore(job))) {
    if (job.main_store) g_save_failed = true;
    return;
  }
  bool io_failed = false;  // a text that fails its check would fail the same way again
  {
    std::lock_guard<std::mutex> l(g_file_mu);
    const std::string& f = job.folder;
    std::string temp = engine::files::Join(f, SavedData::SAVED_DATA_FILE_TEMP);
    std::string main = engine::files::Join(f, SavedData::SAVED_DATA_FILE);
    std::string backup = engine::files::Join(f, SavedData::SAVED_DATA_FILE_BACKUP);
    std::string text = SavedData::PadFileText(rebuilt ? std::move(*rebuilt) : job.text);
    std::string error;
    engine::files::CreateDirectories(f);
    if (!WriteSynced(temp, text, &error)) {
      io_failed = true;
      Logging::WimoLogger::LogError("SavedData: could not write " + temp + ": " + error);
    } else {
      WriteStep("temp_written");
      if (SavedData::IsJsonFileValid(temp)) {
        WriteStep("temp_checked");
        bool ok = engine::files::Exists(main) ? ReplaceKeepingBackup(f, temp, main, backup, &error)
                                              : engine::files::WriteFileAtomic(main, text, &error);
        if (!ok) {
          io_failed = true;
          Logging::WimoLogger::LogError("SavedData: could not replace " + main + ": " + error);
        }
        WriteStep("main_replaced");
      }
    }
  }
  // StoredSettings::Save logs its own failure.
  if (job.flush_settings && !engine::StoredSettings::Save()) io_failed = true;
  if (job.main_store) g_save_failed = io_failed;
}

// ---- text ----------------------------------------------------------------------

// Bytes that need a look: quotes, backslashes, control characters and the
// bytes of multi-byte UTF-8.
struct SpecialBytes {
  bool table[256] = {};
  constexpr SpecialBytes() {
    for (int c = 0; c < 0x20; ++c) table[c] = true;
    for (int c = 0x80; c < 256; ++c) table[c] = true;
    table[static_cast<int>('"')] = table[static_cast<int>('\\')] = true;
  }
};
constexpr SpecialBytes kSpecial;

// Appends `s` as the inside of a JSON string. Text without quotes,
// backslashes, control characters or broken UTF-8 is appended unchanged.
void AppendEscaped(std::string& out, std::string_view s) {
  const size_t size = s.size();
  size_t run = 0;  // start of the pending unchanged run
  size_t i = 0;
  while (i < size) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (!kSpecial.table[c]) {
      ++i;
      continue;
    }
    if (c >= 0x80) {
      size_t n = Utf8::SequenceLength(s, i);
      if (n > 0) {
        i += n;
        continue;
      }
      out.append(s, run, i - run);
      out += "\\ufffd";  // a byte that is not text
      run = ++i;
      continue;
    }
    out.append(s, run, i - run);
    engine::json::AppendEscapedByte(out, c);
    run = ++i;
  }
  out.append(s, run, size - run);
}

template <typename ForEach>
std::string Generate(ForEach&& for_each) {
  static constexpr std::string_view kOpen = "{\n\t\"pairs\":[";
  static constexpr std::string_view kKey = "\n\t\t{\n\t\t\t\"k\":\"";
  static constexpr std::string_view kValue = "\",\n\t\t\t\"v\":\"";
  static constexpr std::string_view kEnd = "\"\n\t\t}";
  static constexpr std::string_view kClose = "\n\t]\n}";
  size_t size = kOpen.size() + kClose.size();
  for_each([&](std::string_view k, std::string_view v) {
    size += 1 + kKey.size() + kValue.size() + kEnd.size() + k.size() + v.size();
  });
  std::string out;
  out.reserve(size + size / 8);
  out += kOpen;
  bool first = true;
  for_each([&](std::string_view k, std::string_view v) {
    if (!first) out += ',';
    first = false;
    out += kKey;
    AppendEscaped(out, k);
    out += kValue;
    AppendEscaped(out, v);
    out += kEnd;
  });
  out += kClose;
  return out;
}

std::string ReplaceAll(std::string s, const std::string& from, const std::string& to) {
  size_t at = 0;
  while ((at = s.find(from, at)) != std::string::npos) {
    s.replace(at, from.size(), to);
    at += to.size();
  }
  return s;
}

std::string IntText(long long v) {
  char buf[24];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

std::string DoubleText(double v) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
  char buf[40];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  std::string s(buf, r.ptr);
  for (char& c : s)
    if (c == 'e') c = 'E';
  return s;
}

std::optional<int> ParseInt(const std::string& text) {
  size_t b = text.find_first_not_of(" \t\r\n"), e = text.find_last_not_of(" \t\r\n");
  if (b == std::string::npos) return std::nullopt;
  const char* first = text.data() + b;
  const char* last = text.data() + e + 1;
  if (*first == '+') ++first;
  int v = 0;
  auto r = std::from_chars(first, last, v);
  if (r.ec != std::errc() || r.ptr != last) return std::nullopt;
  return v;
}

int RoundHalfEven(double v) {
  double r = std::nearbyint(v);
  if (!(r >= std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  if (r > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  return static_cast<int>(r);
}

std::string UrlEscape(const std::string& s) {
  std::string out;
  for (unsigned char c : s) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += "0123456789ABCDEF"[c >> 4];
      out += "0123456789ABCDEF"[c & 15];
    }
  }
  return out;
}

std::string NewPlayerId() {
  int64_t ms = engine::Time::UtcMilliseconds() % 1000;
  if (ms < 0) ms += 1000;
  std::string id = std::to_string(ms);
  id.insert(0, 3 - id.size(), '0');
  for (int i = 0; i < 13; ++i) {
    int code = engine::Random::Range(48, 84);
    id += static_cast<char>(code < 58 ? code : code + 7);
  }
  return id;
}

}  // namespace

// ---- store -------------------------------------------------------------------

void SavedData::Init(bool force) {
  if (initialized && !force) return;

  // A running write must end before the files are read again; writes queued
  // behind it carry the store that is being replaced.
  {
    std::shared_ptr<SaveQueue> old = g_queue;
    {
      std::lock_guard<std::mutex> l(old->mu);
      old->closed = true;
      if (old->jobs.size() > 1) old->jobs.erase(old->jobs.begin() + 1, old->jobs.end());
    }
    if (!WaitEmpty(old, PENDING_WRITE_WAIT_SECONDS))
      Logging::WimoLogger::Log("SavedData: a file write is still running; loading anyway");
    std::lock_guard<std::mutex> files(g_file_mu);  // and wait for it if it overran
  }
  g_queue = std::make_shared<SaveQueue>();
  g_save_failed = false;

  // Freed when Init returns, after the reads (their large buffers would
  // otherwise first sweep up the freed strings of the old store).
  OrderedStringMap replaced = std::move(pairs);
  pairs.Clear();
  player_id.clear();
  has_modifications = false;
  session_num = 1;
  total_play_time = 0;
  first_launch_timestamp = 0;
  first_launch_version_code = 0;
  last_launch_version_code = 0;
  error_counter = 0;

  // Folders are compared as canonical absolute paths: one folder typed two ways is not a move.
  const std::string current = CanonicalFolder(engine::Application::persistentDataPath());
  std::string check = JoinName(current, SAVED_DATA_FILE);
  std::string previous = engine::StoredSettings::GetString(DATA_PATH_KEY, current);
  bool moved = previous != current && CanonicalFolder(previous) != current;
  if (moved) {
    SendRecoveryEvent("data_path_changed");
    check = JoinName(previous, SAVED_DATA_FILE);
    engine::StoredSettings::SetString(DATA_PATH_KEY, current);
  } else if (previous != current) {
    engine::StoredSettings::SetString(DATA_PATH_KEY, current);  // kept in canonical form
  }
  bool check_exists = PathExists(check);
  Loaded record;
  // Unmoved, the file's folder is the canonical folder itself.
  if (check_exists)
    record = LoadFolder(moved ? engine::files::ParentPath(check) : current.empty() ? "." : current);
  if (moved && PathExists(JoinName(current, SAVED_DATA_FILE))) {
    // The files may have moved along with the folder: a recovery never keeps
    // fewer pairs than the current folder holds.
    Loaded here = LoadFolder(current);
    if (here.pair_count > record.pair_count) {
      record = std::move(here);
      check = JoinName(current, SAVED_DATA_FILE);
      check_exists = true;
    }
  }
  pairs = std::move(record.store);

  bool mirror_has_backup = engine::StoredSettings::GetString(HAS_BACKUP_KEY, "0") != "0";
  if (!pairs.empty() || mirror_has_backup) {
    first_run = false;
    player_id = Lookup("player_id").value_or("");
    auto int_of = [](const char* key) {
      std::optional<std::string> text = Lookup(key);
      std::optional<int> n = ParseInt(text.value_or("0"));
      if (!n)
        Logging::WimoLogger::LogWarning(std::string("SavedData: the saved ") + key + " '" + *text +
                                        "' is not a number; it counts from 0");
      return n.value_or(0);
    };
    session_num = int_of("session_num") + 1;
    total_play_time = int_of("total_play_time");
    auto ts = Lookup("first_launch_timestamp");
    first_launch_timestamp = ts ? MathUtils::ParseDouble(*ts, 0) : 0;
    first_launch_version_code = int_of("first_launch_version_code");
    last_launch_version_code = int_of("last_launch_version_code");
    if (!pairs.empty() && !mirror_has_backup) {
      pairs.ForEach([](std::string_view k, std::string_view v) {
        engine::StoredSettings::SetString(std::string(k), std::string(v));
      });
    }
    if (pairs.empty())
      SendRecoveryEvent(check_exists ? "file_parse_failed" : "file_does_not_exist");
  } else {
    first_run = true;
    first_launch_timestamp = static_cast<double>(engine::Time::UtcMilliseconds() / 1000);
    first_launch_version_code =
        SystemUtils::ConvertVersionStringToCode(engine::Application::version());
    last_launch_version_code = first_launch_version_code;
    Logging::WimoLogger::Log("SavedData doesn't exist, creating new.");
    player_id = NewPlayerId();
    engine::StoredSettings::SetString(DATA_PATH_KEY, current);
  }

  // Initialised before the header writes below, which setters would skip otherwise.
  initialized = true;
  SetInt("last_launch_version_code",
         SystemUtils::ConvertVersionStringToCode(engine::Application::version()));
  if (pairs.empty() || record.text.size == 0) {
    Save();
  } else {
    // The store is the loaded file's pairs with the header set on them: the
    // worker builds the file text from that file and those keys, which gives
    // the text of the store itself, off the main thread.
    SetHeaderPairs();
    auto job = std::make_shared<WriteJob>();
    job->loaded = std::move(record.text);
    for (const char* key : kInitKeys) job->updates.emplace_back(key, *pairs.Find(key));
    job->from_loaded = true;
    QueueStoreWrite(std::move(job), "");
    has_modifications = false;
  }
  engine::StoredSettings::SetString(HAS_BACKUP_KEY, "1");
}

std::optional<std::string> SavedData::Lookup(const std::string& key) {
  if (std::optional<std::string_view> v = pairs.Find(key)) return std::string(*v);
  if (engine::StoredSettings::HasKey(key)) return engine::StoredSettings::GetString(key);
  return std::nullopt;
}

bool SavedData::HasKey(const std::string& key) {
  if (!initialized) Init(false);
  return pairs.Contains(key) || engine::StoredSettings::HasKey(key);
}

std::string SavedData::GetString(const std::string& key, const std::string& default_val) {
  if (!initialized) return default_val;
  return Lookup(key).value_or(default_val);
}

int SavedData::GetInt(const std::string& key, int default_val) {
  if (!initialized) return default_val;
  auto v = Lookup(key);
  if (!v) return default_val;
  return ParseInt(*v).value_or(default_val);
}

double SavedData::GetDouble(const std::string& key, double default_val) {
  if (!initialized) return default_val;
  auto v = Lookup(key);
  return v ? MathUtils::ParseDouble(*v, default_val) : default_val;
}

std::string SavedData::GetJSON(const std::string& key, const std::string& default_val) {
  return ReplaceAll(GetString(key, default_val), "\\\"", "\"");
}

void SavedData::SetText(const std::string& key, std::string text) {
  engine::StoredSettings::SetString(key, text);
  pairs.Set(key, std::move(text));
  SetModified();
}

void SavedData::SetString(const std::string& key, const std::string& val) {
  if (!initialized) return;
  SetText(key, val);
}

void SavedData::SetInt(const std::string& key, int val) {
  if (!initialized) return;
  SetText(key, IntText(val));
}

void SavedData::SetDouble(const std::string& key, double val) {
  if (!initialized) return;
  SetText(key, DoubleText(val));
}

void SavedData::SetJSON(const std::string& key, const std::string& val) {
  SetString(key, ReplaceAll(val, "\"", "\\\""));
}

void SavedData::DeleteKey(const std::string& key) {
  if (!initialized) return;
  pairs.Erase(key);
  engine::StoredSettings::DeleteKey(key);
  SetModified();
}

void SavedData::SetModified() {
  if (has_modifications) return;
  has_modifications = true;
  time_since_first_modification = 0;
}

bool SavedData::Save(const PairSet* given) {
  if (given) {
    auto find = [&](const char* key) -> const std::string* {
      for (auto& [k, v] : *given)
        if (k == key) return &v;
      return nullptr;
    };
    const std::string* id = find("player_id");
    const std::string* sn = find("session_num");
    const std::string* pt = find("total_play_time");
    const std::string* ts = find("first_launch_timestamp");
    const std::string* fv = find("first_launch_version_code");
    std::optional<int> sn_v = sn ? ParseInt(*sn) : std::nullopt;
    std::optional<int> pt_v = pt ? ParseInt(*pt) : std::nullopt;
    std::optional<int> fv_v = fv ? ParseInt(*fv) : std::nullopt;
    constexpr double kUnread = -std::numeric_limits<double>::infinity();
    double ts_v = ts ? MathUtils::ParseDouble(*ts, kUnread) : kUnread;
    if (!id || !sn_v || !pt_v || !fv_v || ts_v == kUnread) {
      Logging::WimoLogger::LogError("Failed parsing save parameters");
      Logging::WimoLogger::LogError("Failed saving data.");
      return false;
    }
    player_id = *id;
    session_num = *sn_v;
    total_play_time = *pt_v;
    first_launch_timestamp = ts_v;
    first_launch_version_code = *fv_v;
  } else if (!initialized) {
    // An uninitialised store is empty: writing it would replace the player's file.
    Logging::WimoLogger::LogError("SavedData: Save before Init ignored");
    return false;
  }
  SetHeaderPairs();
  SaveToFile(given ? GenerateJSON(*given) : GenerateJSON(pairs), "", true);
  has_modifications = false;
  return true;
}

void SavedData::SetHeaderPairs() {
  SetString("player_id", player_id);
  SetInt("session_num", session_num);
  SetInt("total_play_time", RoundHalfEven(total_play_time));
  SetDouble("first_launch_timestamp", first_launch_timestamp);
  SetInt("first_launch_version_code", first_launch_version_code);
}

void SavedData::Update() {
  double dt = TimeUtils::capped_unscaled_delta_time();
  total_play_time += dt;
  // A failed write keeps the data modified, so the next autosave tries again.
  if (g_save_failed.exchange(false) && initialized) SetModified();
  if (!has_modifications) return;
  time_since_first_modification += dt;
  if (autosave_enabled && time_since_first_modification >= autosave_timeout) Save();
}

void SavedData::Clear() {
  // A queued write would bring the files back after they are deleted.
  if (!WaitForPendingSaves(PENDING_WRITE_WAIT_SECONDS))
    Logging::WimoLogger::Log("SavedData: a file write is still running while clearing");
  const std::string dir = engine::Application::persistentDataPath();
  for (const char* name : {SAVED_DATA_FILE, SAVED_DATA_FILE_TEMP, SAVED_DATA_FILE_BACKUP}) {
    std::string path = engine::files::Join(dir, name);
    if (!engine::files::Exists(path)) continue;
    Logging::WimoLogger::Log(std::string("Data cleared from ") + name);
    engine::files::Remove(path);
  }
  engine::StoredSettings::DeleteAll();
  pairs.Clear();
}

void SavedData::Export(const std::string& _sub_folder) {
  SaveToFile(initialized ? GenerateJSON(pairs) : GenerateJSON(PairSet{}), _sub_folder, false);
}

bool SavedData::WaitForPendingSaves(double timeout_seconds) {
  return WaitEmpty(g_queue, timeout_seconds);
}

size_t SavedData::PendingSaveCount() {
  std::shared_ptr<SaveQueue> q = g_queue;
  std::lock_guard<std::mutex> l(q->mu);
  return q->jobs.size();
}

size_t SavedData::QueuedWriteCount() {
  return g_queued_writes.load();
}

// ---- file ----------------------------------------------------------------------

std::string SavedData::GenerateJSON(const OrderedStringMap& pairs) {
  return Generate([&](auto&& f) { pairs.ForEach(f); });
}

std::string SavedData::GenerateJSON(const PairSet& pairs) {
  return Generate([&](auto&& f) {
    for (auto& [k, v] : pairs) f(k, v);
  });
}

std::string SavedData::PadFileText(std::string text) {
  // Characters as the platform counts them: UTF-16 units.
  size_t chars = 0;
  for (unsigned char c : text) {
    if ((c & 0xC0) != 0x80) ++chars;
    if (c >= 0xF0) ++chars;
  }
  if (chars < FILE_LENGTH) {
    text += '\n';
    text.append(FILE_LENGTH - chars - 1, ' ');
  }
  return text;
}

void SavedData::SaveToFile(std::string text, const std::string& sub_folder) {
  SaveToFile(std::move(text), sub_folder, false);
}

void SavedData::SaveToFile(std::string text, const std::string& sub_folder, bool flush_settings) {
  auto job = std::make_shared<WriteJob>();
  job->text = std::move(text);
  if (flush_settings)
    QueueStoreWrite(std::move(job), sub_folder);
  else
    QueueWrite(std::move(job), sub_folder);
}

std::optional<SavedDataParserPairs> SavedData::ReadSavedData(const std::string& path) {
  auto text = engine::files::ReadFile(path);
  if (!text) return std::nullopt;
  std::string error;
  auto record = SavedDataParserPairs::Parse(*text, &error);
  if (!record) ReportUnreadable(path, error);
  return record;
}

SavedDataParserPairs SavedData::GetSavedData(const std::string& folder) {
  for (const char* name : {SAVED_DATA_FILE, SAVED_DATA_FILE_TEMP, SAVED_DATA_FILE_BACKUP}) {
    if (auto record = ReadSavedData(engine::files::Join(folder, name))) return std::move(*record);
  }
  return {};
}

bool SavedData::IsJsonFileValid(const std::string& path) {
  std::string message;
  auto text = engine::files::ReadFile(path);
  if (!text) {
    message = "SavedData::IsJsonFileValid: saved data doesn't exists";
  } else {
    std::string error;
    if (SavedDataParserPairs::Parse(*text, &error)) return true;
    message = "SavedData::IsJsonFileValid: " + error;
  }
  SendError(message);
  Logging::WimoLogger::Log(message);
  return false;
}

void SavedData::SendError(const std::string& message) {
  int n = error_counter.load();
  do {
    if (n > ERROR_LIMIT - 1) return;
  } while (!error_counter.compare_exchange_weak(n, n + 1));
  std::string query =
      std::string(kReportPath) + "?title=test&bundle_id=" + UrlEscape(SystemUtils::GetBundleID()) +
      "&param1=saved_data_error_v2&param2=error_message&event_data=" + UrlEscape(message);
  ErrorReportTransport::Current()->Get(query);
}

void SavedData::SendRecoveryEvent(const std::string& cause) {
  FirebaseEventSink::Current().LogEvent(RECOVERY_EVENT, "error_cause", cause);
}

void SavedData::Reset() {
  // A write still running would land in (or log about) a folder the next
  // test no longer uses.
  WaitForPendingSaves(PENDING_WRITE_WAIT_SECONDS);
  player_id.clear();
  first_run = false;
  session_num = 0;
  total_play_time = 0;
  first_launch_timestamp = 0;
  first_launch_version_code = 0;
  last_launch_version_code = 0;
  initialized = false;
  autosave_timeout = 1;
  autosave_enabled = true;
  error_counter = 0;
  pairs = OrderedStringMap();
  has_modifications = false;
  time_since_first_modification = 0;
  write_step_hook = nullptr;
  g_queued_writes = 0;
}

}  // namespace WimoWORKS
