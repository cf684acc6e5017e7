/*
 * Serves values from the in-memory pairs while copying each write to the stored settings, and
 * flushes those in batches. Init has to run before other writes, since it clears pairs; HasKey
 * triggers it on demand, while GetString just returns its default. Writes set has_modifications,
 * which Update turns into a delayed Save.
 */
#include "kit/foundation/saved_data.h"

#include <charconv>

#include "engine/core/stored_settings.h"
#include "kit/foundation/time_utils.h"

namespace WimoWORKS {

void SavedData::Init(bool force) {
  if (initialized && !force) return;
  pairs.clear();
  // Has to be tested before SetInt below creates the key; a first run then gets session number 1.
  first_run = !engine::StoredSettings::HasKey("session_num");
  session_num = engine::StoredSettings::GetInt("session_num", 0) + 1;
  initialized = true;
  SetInt("session_num", session_num);
  Save();
}

void SavedData::Update() {
  if (!initialized) return;
  float dt = TimeUtils::capped_unscaled_delta_time();
  total_play_time += dt;
  if (!has_modifications) return;
  // Counts from the first unsaved change, and later changes do not restart it, so steady writing
  // cannot postpone the save.
  time_since_first_modification += dt;
  if (autosave_enabled && time_since_first_modification >= autosave_timeout) Save();
}

void SavedData::Save() {
  has_modifications = false;
  time_since_first_modification = 0;
  engine::StoredSettings::Save();
}

bool SavedData::HasKey(const std::string& key) {
  if (!initialized) Init();
  return pairs.count(key) > 0;
}

std::string SavedData::GetString(const std::string& key, const std::string& default_value) {
  if (!initialized) return default_value;
  auto it = pairs.find(key);
  return it == pairs.end() ? default_value : it->second;
}

void SavedData::SetString(const std::string& key, const std::string& value) {
  pairs[key] = value;
  engine::StoredSettings::SetString(key, value);
  has_modifications = true;
}

int SavedData::GetInt(const std::string& key, int default_value) {
  std::string text = GetString(key);
  int v = 0;
  auto r = std::from_chars(text.data(), text.data() + text.size(), v);
  // The whole text must be a number: "12" gives 12, while "12a", empty text or an overflow gives
  // the default.
  return (r.ec == std::errc() && r.ptr == text.data() + text.size()) ? v : default_value;
}

void SavedData::SetInt(const std::string& key, int value) {
  SetString(key, std::to_string(value));
}

std::string SavedData::GetJSON(const std::string& key, const std::string& default_value) {
  if (!initialized || !pairs.count(key)) return default_value;
  std::string text = GetString(key), out;
  for (size_t i = 0; i < text.size(); ++i) {
    // Drops only a backslash directly before a quote, so stored {\"a\":1} reads back as {"a":1}.
    if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == '"') continue;
    out += text[i];
  }
  return out;
}

void SavedData::SetJSON(const std::string& key, const std::string& json) {
  std::string escaped;
  for (char c : json) {
    if (c == '"') escaped += '\\';
    escaped += c;
  }
  SetString(key, escaped);
}

}  // namespace WimoWORKS
