#pragma once
// Loads the saved photos of the current scene: every file of the scene's
// photo folder whose extension is exactly ".png", oldest first by
// modification time (ties by name), so the strip reads chronologically. A
// file that cannot be read or does not decode is skipped with a logged error.
// Main thread.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"

namespace engine {
class Sprite;
}

namespace game {

class ImageFileList : public engine::Component {
 public:
  // The loaded photos' file names (with ".png"), in load order.
  std::vector<std::string> fileNames;

  // The data folder + "/all_photos/" + the scene id + "/", the scene id
  // being that of the template on the main camera (else the active one).
  static std::string PhotoFolder();
  static std::string PhotoFolder(const std::string& sceneID);

  // One sprite per photo, pivot at the centre; fills `fileNames`.
  std::vector<std::shared_ptr<engine::Sprite>> GetAllImageFiles();
  std::vector<std::shared_ptr<engine::Sprite>> GetAllImageFiles(const std::string& folder);
  const char* TypeName() const override { return "ImageFileList"; }
};

}  // namespace game
