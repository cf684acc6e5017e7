/*
 * Turns a scene's photo folder into sprites by listing, filtering, sorting and decoding its files
 * in turn. The folder comes from the caller or is worked out from the current template.
 */
#include "game/activities/image_file_list.h"

#include <algorithm>

#include "engine/core/application.h"
#include "engine/core/file_util.h"
#include "engine/render/camera.h"
#include "engine/render/png_codec.h"
#include "engine/render/sprite.h"
#include "engine/render/texture2d.h"
#include "game/templates/template.h"
#include "game/templates/template_base.h"

namespace game {

std::string ImageFileList::PhotoFolder(const std::string& sceneID) {
  std::string folder = engine::Application::persistentDataPath();
  folder += "/all_photos/";
  folder += sceneID;
  folder += '/';
  return folder;
}

std::string ImageFileList::PhotoFolder() {
  const TemplateBase* scene = nullptr;
  if (engine::Camera* cam = engine::Camera::main()) scene = cam->GetComponent<TemplateBase>();
  // With no template on the main camera and none active, the scene id stays empty and the path
  // names no scene.
  if (!scene) scene = Template::activeInstance.get();
  return PhotoFolder(scene ? scene->sceneID : std::string());
}

std::vector<std::shared_ptr<engine::Sprite>> ImageFileList::GetAllImageFiles() {
  return GetAllImageFiles(PhotoFolder());
}

std::vector<std::shared_ptr<engine::Sprite>> ImageFileList::GetAllImageFiles(
    const std::string& folder) {
  std::vector<std::shared_ptr<engine::Sprite>> out;
  std::vector<engine::files::FileEntry> entries = engine::files::ListFiles(folder);
  std::erase_if(entries, [](const engine::files::FileEntry& e) {
    // The length test must come first: for a three-letter name, size() - 4 would wrap to a huge
    // position and compare would throw. The match is case-sensitive, so "a.PNG" is dropped.
    return e.name.size() < 4 || e.name.compare(e.name.size() - 4, 4, ".png") != 0;
  });
  std::sort(entries.begin(), entries.end(),
            [](const engine::files::FileEntry& a, const engine::files::FileEntry& b) {
              if (a.modified_ns != b.modified_ns) return a.modified_ns < b.modified_ns;
              // std::sort is not stable, so the name settles equal times and keeps the order
              // repeatable. Names compare character by character, which puts "photo10.png" before
              // "photo2.png".
              return a.name < b.name;
            });
  for (const engine::files::FileEntry& e : entries) {
    const std::string path = engine::files::Join(folder, e.name);
    const std::optional<std::string> bytes = engine::files::ReadFile(path);
    if (!bytes) {
      {
        std::string message = "Photo album: cannot read ";
        message += path;
        engine::Debug::LogError(message);
      }
      // One bad file does not end the load; the remaining photos are still tried.
      continue;
    }
    engine::DecodedImage image = engine::PngCodec::Decode(*bytes);
    if (!image.ok) {
      std::string message = "Photo album: cannot decode ";
      message += path;
      message += ": ";
      message += image.error;
      engine::Debug::LogError(message);
      continue;
    }
    auto texture = engine::Texture2D::Create(image.width, image.height);
    texture->SetPixels32(image.pixels);
    texture->Apply();
    out.push_back(engine::Sprite::Create(texture));
    // The name is added only once its sprite exists, so a skipped file appears in neither list.
    fileNames.push_back(e.name);
  }
  return out;
}

}  // namespace game
