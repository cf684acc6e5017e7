#pragma once
// The ordered list of scenes the game is built with ("build.json" in the
// asset folder). Index 0 is the first scene, the intro "WimoWORKS_Intro".
//
//   {"scenes": ["WimoWORKS_Intro", "Title",
//               {"name": "Map", "path": "scenes/maps/Map.json"}]}
//
// A bare name stands for "scenes/<name>.json". Paths are relative to the
// asset folder and must stay inside it. Names are unique.

#include <optional>
#include <string>
#include <vector>

namespace engine {

class BuildList {
 public:
  struct Entry {
    std::string name;
    std::string path;
  };

  // Never throws; on failure *error says what is wrong.
  static std::optional<BuildList> Parse(const std::string& text, std::string* error);
  // Reads <asset_dir>/build.json.
  static std::optional<BuildList> Load(const std::string& asset_dir, std::string* error);

  const std::vector<Entry>& scenes() const { return scenes_; }
  int size() const { return static_cast<int>(scenes_.size()); }
  // Build index of a scene by name (or by path), -1 when absent.
  int IndexOf(const std::string& name_or_path) const;

 private:
  std::vector<Entry> scenes_;
};

}  // namespace engine
