#include "engine/core/stored_settings.h"

#include <cmath>
#include <limits>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <unordered_map>
#include <utility>
#include <variant>

#include "engine/core/application.h"
#include "engine/core/file_util.h"

namespace engine {

namespace {
using Value = std::variant<std::string, int, float>;

using Values = std::map<std::string, Value>;
// The live values are looked up far more often than they are listed in order.
using LiveValues = std::unordered_map<std::string, Value>;

// Save writes its own copy of the values, brought up to date from the
// changes made since the previous save: under the lock it only takes the
// change list, so a setter never waits for a copy of every value or a disk.
struct Store {
  std::mutex mu;  // the values and the change list; never held across file work
  LiveValues values;
  bool loaded = false;
  std::string path_override;
  std::map<std::string, std::optional<Value>> changes;  // key -> new value, or erased
  bool changes_reset = false;                           // the copy starts empty first

  std::mutex save_mu;  // one save at a time, so an older copy never lands last
  Values saved;        // Save's copy (under save_mu)
};
// A number of the file as a float: out-of-range values (and the infinities
// a huge exponent parses to) become the largest float of their sign.
float ToFloat(double d) {
  constexpr double kMax = std::numeric_limits<float>::max();
  if (std::isnan(d)) return 0;
  if (d > kMax) return static_cast<float>(kMax);
  if (d < -kMax) return static_cast<float>(-kMax);
  return static_cast<float>(d);
}

Store& S() {
  static Store s;
  return s;
}

std::string PathLocked(Store& s) {
  if (!s.path_override.empty()) return s.path_override;
  const std::string& data = Application::persistentDataPath();
  if (data.empty()) return "";
  return files::Join(files::Join(data, kEngineDataFolder), "stored_settings.json");
}

// Records that every value was replaced (a load or DeleteAll).
void ResetChangesLocked(Store& s) {
  s.changes.clear();
  s.changes_reset = true;
  for (auto& [k, v] : s.values) s.changes.emplace(k, v);
}

void LoadLocked(Store& s) {
  if (s.loaded) return;
  s.loaded = true;
  s.values.clear();
  struct Done {
    Store& s;
    ~Done() { ResetChangesLocked(s); }
  } done{s};
  std::string path = PathLocked(s);
  if (path.empty()) return;
  auto text = files::ReadFile(path);
  if (!text) return;
  nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
  bool ok = doc.is_object();
  if (ok) {
    for (auto& [k, v] : doc.items()) {
      if (!v.is_object() || v.size() != 1) {
        ok = false;
        break;
      }
      if (v.contains("s") && v["s"].is_string()) s.values[k] = v["s"].get<std::string>();
      else if (v.contains("i") && v["i"].is_number_integer()) s.values[k] = v["i"].get<int>();
      else if (v.contains("f") && v["f"].is_number()) s.values[k] = ToFloat(v["f"].get<double>());
      else {
        ok = false;
        break;
      }
    }
  }
  if (!ok) {
    s.values.clear();
    std::string aside = path + ".corrupt";
    std::rename(path.c_str(), aside.c_str());
    Application::Log(LogType::Error, "StoredSettings: the settings file " + path +
                                         " is unreadable; kept it as " + aside +
                                         " and started empty");
  }
}

template <typename T>
T Get(const std::string& key, const T& def) {
  Store& s = S();
  std::lock_guard<std::mutex> l(s.mu);
  LoadLocked(s);
  auto it = s.values.find(key);
  if (it == s.values.end()) return def;
  if (auto* v = std::get_if<T>(&it->second)) return *v;
  return def;
}

template <typename T>
void Set(const std::string& key, const T& v) {
  Store& s = S();
  std::lock_guard<std::mutex> l(s.mu);
  LoadLocked(s);
  s.values[key] = v;
  s.changes[key] = Value(v);
}
}  // namespace

bool StoredSettings::HasKey(const std::string& key) {
  Store& s = S();
  std::lock_guard<std::mutex> l(s.mu);
  LoadLocked(s);
  return s.values.count(key) > 0;
}

std::string StoredSettings::GetString(const std::string& key, const std::string& def) {
  return Get<std::string>(key, def);
}
void StoredSettings::SetString(const std::string& key, const std::string& value) { Set(key, value); }
int StoredSettings::GetInt(const std::string& key, int def) { return Get<int>(key, def); }
void StoredSettings::SetInt(const std::string& key, int value) { Set(key, value); }
float StoredSettings::GetFloat(const std::string& key, float def) { return Get<float>(key, def); }
void StoredSettings::SetFloat(const std::string& key, float value) { Set(key, value); }

void StoredSettings::DeleteKey(const std::string& key) {
  Store& s = S();
  std::lock_guard<std::mutex> l(s.mu);
  LoadLocked(s);
  s.values.erase(key);
  s.changes[key] = std::nullopt;
}

void StoredSettings::DeleteAll() {
  Store& s = S();
  std::lock_guard<std::mutex> l(s.mu);
  s.loaded = true;
  s.values.clear();
  ResetChangesLocked(s);
}

bool StoredSettings::Save() {
  Store& s = S();
  std::lock_guard<std::mutex> saving(s.save_mu);
  std::map<std::string, std::optional<Value>> changes;
  bool reset = false;
  std::string path;
  {
    std::lock_guard<std::mutex> l(s.mu);
    if (!s.loaded) return true;  // nothing was read or changed
    path = PathLocked(s);
    if (path.empty()) return false;
    changes.swap(s.changes);
    reset = std::exchange(s.changes_reset, false);
  }
  // Setters go on while the copy is brought up to date and written.
  if (reset) s.saved.clear();
  for (auto& [k, v] : changes) {
    if (v) s.saved[k] = std::move(*v);
    else s.saved.erase(k);
  }
  nlohmann::json doc = nlohmann::json::object();
  for (auto& [k, v] : s.saved) {
    if (auto* str = std::get_if<std::string>(&v)) doc[k] = {{"s", *str}};
    else if (auto* i = std::get_if<int>(&v)) doc[k] = {{"i", *i}};
    else if (float f = std::get<float>(v); std::isfinite(f)) doc[k] = {{"f", f}};
    else
      // JSON has no infinity or NaN (they would be written as null and make
      // the whole file unreadable): such a value lives for this run only.
      Application::Log(LogType::Warning,
                       "StoredSettings: '" + k + "' is not a finite number; not saved");
  }
  std::string err;
  files::CreateDirectories(files::ParentPath(path));
  if (!files::WriteFileAtomic(path, doc.dump(), &err)) {
    Application::Log(LogType::Error, "StoredSettings: could not save " + path + ": " + err);
    return false;
  }
  return true;
}

std::string StoredSettings::FilePath() {
  Store& s = S();
  std::lock_guard<std::mutex> l(s.mu);
  return PathLocked(s);
}

void StoredSettings::SetFilePath(const std::string& path) {
  Store& s = S();
  std::lock_guard<std::mutex> l(s.mu);
  s.path_override = path;
  s.loaded = false;
}

void StoredSettings::Reload() {
  Store& s = S();
  std::lock_guard<std::mutex> l(s.mu);
  s.loaded = false;
  s.values.clear();
}

}  // namespace engine
