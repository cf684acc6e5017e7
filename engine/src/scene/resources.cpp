/*
 * Loads assets from files below the asset root and caches them by path and wanted type. LoadAsset
 * picks a loader by extension, hands it the bytes, checks the result's type and stores it; Load
 * finds a file by name in the resources folder first and then goes through LoadAsset. Built-in
 * loaders are added on first use. All functions share one State, and changing the root empties the
 * cache because its keys are relative to the root.
 */
#include "engine/scene/resources.h"

#include <algorithm>
#include <filesystem>
#include <map>

#include "engine/core/file_util.h"
#include "engine/core/tasks.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/text_asset.h"
#include "resources_internal.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

struct State {
  std::string root;
  std::map<std::string, AssetLoader> loaders;
  std::map<std::string, std::shared_ptr<Asset>> cache;  // "path|type"
  bool builtins = false;
};

State& S() {
  static State s;
  return s;
}

std::string Lower(std::string s) {
  // The unsigned char parameter matters: tolower on a negative char value is undefined.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

std::shared_ptr<Asset> LoadText(const AssetSource& src, std::string*) {
  return std::make_shared<TextAsset>(src.bytes);
}

// Builds an asset from {"type": name, "fields": {...}}. "fields" may be absent, which leaves the
// asset as created, but any other key is an error.
std::shared_ptr<Asset> LoadSettings(const AssetSource& src, std::string* error) {
  json::Document parsed;
  json::Value doc;
  if (parsed.Parse(src.bytes)) doc = parsed.root();
  if (!doc.is_object()) {
    *error = "not a JSON object";
    return nullptr;
  }
  json::Value type_value = doc.find("type");
  if (!type_value.is_string()) {
    *error = "missing \"type\"";
    return nullptr;
  }
  const ComponentRegistry& reg = ComponentRegistry::Instance();
  const std::string type_name(type_value.as_string());
  const AssetType* type = reg.FindAsset(type_name);
  if (!type) {
    *error = "unknown asset type '" + type_name + "'";
    return nullptr;
  }
  for (json::Member m : doc.members())
    if (m.key() != "type" && m.key() != "fields") {
      *error = "unknown key '" + std::string(m.key()) + "'";
      return nullptr;
    }
  auto asset = type->Create();
  if (json::Value f = doc.find("fields")) {
    FieldReader reader(reg);
    type->fields().ReadFields(type->Self(asset.get()), f, reader);
    // One bad field discards the whole asset, and all field errors are reported joined by
    // semicolons.
    if (reader.failed()) {
      std::string all;
      for (auto& e : reader.errors()) all += (all.empty() ? "" : "; ") + e;
      *error = all;
      return nullptr;
    }
  }
  return asset;
}

void EnsureBuiltins() {
  State& s = S();
  if (s.builtins) return;
  s.builtins = true;
  for (const char* ext :
       {".txt", ".json", ".xml", ".csv", ".bytes", ".html", ".htm", ".md", ".yaml", ".yml"})
    s.loaders[ext] = LoadText;
  s.loaders[".asset"] = LoadSettings;
  s.loaders[".prefab"] = detail::LoadPrefabAsset;
}

}  // namespace

void Resources::SetAssetRoot(const std::string& dir) {
  S().root = dir;
  S().cache.clear();
}

const std::string& Resources::assetRoot() {
  return S().root;
}

std::string Resources::resourcesFolder() {
  return files::Join(S().root, "resources");
}

void Resources::RegisterLoader(const std::string& extension, AssetLoader loader) {
  // The built-ins go in first, otherwise their later registration would overwrite a custom loader
  // for the same extension. Case and a missing dot do not matter: "PNG" is stored as ".png".
  EnsureBuiltins();
  std::string ext = Lower(extension);
  if (!ext.empty() && ext[0] != '.') ext = "." + ext;
  S().loaders[ext] = std::move(loader);
}

bool Resources::HasLoader(const std::string& extension) {
  EnsureBuiltins();
  // Unlike RegisterLoader this adds no dot, so the extension must be passed with one.
  return S().loaders.count(Lower(extension)) > 0;
}

std::shared_ptr<Asset> Resources::LoadAsset(const std::string& path_in, const AssetTypeQuery& want,
                                            std::string* error) {
  EnsureBuiltins();
  std::string scratch;
  std::string& err = error ? *error : scratch;
  State& s = S();
  // The key keeps any "#" part and includes the type name, so one file loaded as two types, or for
  // two sub-assets, gives separate entries.
  std::string key = path_in + "|" + want.type->name();
  if (auto it = s.cache.find(key); it != s.cache.end()) return it->second;

  std::string path = path_in, sub;
  // Text after the first "#" names a part inside the file: "art/a.png#2" reads "art/a.png" and
  // passes "2" to the loader as sub.
  if (size_t hash = path.find('#'); hash != std::string::npos) {
    sub = path.substr(hash + 1);
    path = path.substr(0, hash);
  }
  fs::path rel(path);
  // Absolute paths and any ".." component are refused, even if the path would lead back inside:
  // "a/../b.txt" fails too.
  if (path.empty() || rel.is_absolute() ||
      std::any_of(rel.begin(), rel.end(), [](const fs::path& p) { return p == ".."; })) {
    err = "asset path '" + path_in + "' must stay inside the asset folder";
    return nullptr;
  }
  std::string ext = Lower(rel.extension().string());
  auto loader = s.loaders.find(ext);
  if (loader == s.loaders.end()) {
    err = "no loader for '" + ext + "' files (asset '" + path_in + "')";
    return nullptr;
  }
  std::string full = files::Join(s.root, path);
  auto bytes = files::ReadFile(full);
  if (!bytes) {
    err = "asset '" + path_in + "' not found";
    return nullptr;
  }
  AssetSource src{path, full, ext, sub, *bytes, want};
  std::string why;
  std::shared_ptr<Asset> a;
  // An exception from a loader is turned into an ordinary load failure with its text as the
  // reason.
  try {
    a = loader->second(src, &why);
  } catch (const std::exception& e) {
    why = e.what();
  }
  if (!a) {
    err = "asset '" + path_in + "' could not be loaded: " + (why.empty() ? "bad content" : why);
    return nullptr;
  }
  if (!want.accepts(a.get())) {
    err = "asset '" + path_in + "' is not of the wanted type";
    return nullptr;
  }
  a->SetName(rel.stem().string());
  a->SetPath(path_in);
  // Only successes are cached, so a failed path is read again at the next request.
  s.cache[key] = a;
  return a;
}

namespace {
// Files in the resources folder called `name` (any extension), in name order.
std::vector<std::string> Candidates(const std::string& name) {
  std::vector<std::string> out;
  fs::path rel(name);
  if (name.empty() || rel.is_absolute() ||
      std::any_of(rel.begin(), rel.end(), [](const fs::path& p) { return p == ".."; }))
    return out;
  fs::path dir = fs::path(Resources::resourcesFolder()) / rel.parent_path();
  std::string stem = rel.filename().string();
  std::error_code ec;
  // A file with exactly this name goes first. For "menu.txt" that puts "menu.txt" ahead of
  // "menu.txt.bak", whose stem also matches.
  if (fs::is_regular_file(dir / stem, ec)) out.push_back(stem);
  // The error_code forms make a missing folder an empty result instead of an exception.
  for (auto it = fs::directory_iterator(dir, ec); !ec && it != fs::directory_iterator();
       it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    std::string file = it->path().filename().string();
    // The second test keeps a file without an extension from being listed twice, as its name
    // equals its stem.
    if (it->path().stem().string() == stem && file != stem) out.push_back(file);
  }
  // Sorting skips the exact match at the front, and makes the choice among the rest independent of
  // directory order.
  std::sort(out.begin() + (out.empty() || out[0] != stem ? 0 : 1), out.end());
  std::string folder = rel.parent_path().string();
  for (auto& f : out) f = "resources/" + (folder.empty() ? f : folder + "/" + f);
  return out;
}
}  // namespace

std::shared_ptr<Asset> Resources::Load(const std::string& name, const AssetTypeQuery& want) {
  for (const std::string& path : Candidates(name)) {
    if (!HasLoader(fs::path(path).extension().string())) continue;
    // Tries candidates until one loads as the wanted type. With menu.json and menu.txt, a failed
    // menu.json leads on to menu.txt, and its error is not reported.
    if (auto a = LoadAsset(path, want)) return a;
  }
  return nullptr;
}

std::shared_ptr<ResourceRequest> Resources::LoadAsync(const std::string& name,
                                                      const AssetTypeQuery& want) {
  auto req = std::make_shared<ResourceRequest>();
  // Made at the next drain of the main-thread queue, so always in a later frame.
  MainThread::Post([req, name, want] { req->Finish(Load(name, want)); });
  return req;
}

void Resources::UnloadUnusedAssets() {
  // Drops every cache entry. Assets held elsewhere stay alive, but a later load of the same path
  // makes a new object.
  S().cache.clear();
}

void Resources::Reset() {
  State& s = S();
  s.root.clear();
  s.cache.clear();
  s.loaders.clear();
  // Lets the next use put the built-in loaders back after the table was emptied.
  s.builtins = false;
}

void ResourceRequest::Finish(std::shared_ptr<Asset> a) {
  // A request finishes once; later calls change nothing. The result is stored and the flag set
  // before listeners run, so they see a finished request, possibly with a null asset.
  if (done_) return;
  asset_ = std::move(a);
  done_ = true;
  completed.Invoke(*this);
}

}  // namespace engine
