/*
 * Each call forwards to static engine functions and holds no state, so it touches the same
 * settings SavedData mirrors its pairs into.
 */
#include "kit/foundation/saved_data/prefs_store_wrapper.h"

#include "engine/core/application.h"
#include "engine/core/stored_settings.h"

namespace WimoWORKS {

bool PrefsStoreWrapper::IsEditor() {
  return engine::Application::isEditor();
}
bool PrefsStoreWrapper::HasKey(const std::string& key) {
  return engine::StoredSettings::HasKey(key);
}
// Also wipes SavedData's mirrored pairs and its backup marker.
void PrefsStoreWrapper::DeleteAll() {
  engine::StoredSettings::DeleteAll();
}
// Drops the engine's success result, so callers cannot detect failure.
void PrefsStoreWrapper::Save() {
  engine::StoredSettings::Save();
}
void PrefsStoreWrapper::DeleteKey(const std::string& key) {
  engine::StoredSettings::DeleteKey(key);
}
// SavedData's lookup still prefers its own pair for this key.
void PrefsStoreWrapper::SetString(const std::string& key, const std::string& value) {
  engine::StoredSettings::SetString(key, value);
}
std::string PrefsStoreWrapper::GetString(const std::string& key, const std::string& default_value) {
  return engine::StoredSettings::GetString(key, default_value);
}

}  // namespace WimoWORKS
