// The photo album's two costly steps:
// - TakePhoto of a busy 1024 x 768 scene: a 512 x 512 render of the main
//   camera, the read-back, PNG encoding and the file (target: under 30 ms);
// - starting an album of 20 saved 512 x 512 photos: 20 PNG decodes and the
//   cards (target: under 200 ms).

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/file_util.h"
#include "engine/core/random.h"
#include "engine/core/screen.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/png_codec.h"
#include "engine/render/render_types.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture2d.h"
#include "engine/scene/component_registry.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_types.h"
#include "game/activities/activity_types.h"
#include "game/activities/image_file_list.h"
#include "game/activities/photo_gallery.h"
#include "game/activities/photo_gallery_card.h"
#include "game/objects/object_types.h"
#include "game/templates/template_base.h"

namespace {

using namespace engine;
using game::PhotoGallery;

// Times taking a photo of a crowded scene, and starting an album over photos already on disk.
// Album sets up the world, camera, interface and gallery, and points the persistent data path at a
// folder of its own that its destructor deletes. Picture supplies the generated images for the
// sprites and for the saved photos. Both loops pause the timer to remove what an iteration left
// behind, so that each one starts from the same state.
constexpr int kW = 1024, kH = 768;

// Fills an opaque pattern whose channels wrap at 256: with seed 0, x = 300 gives red 44. The seed
// shifts red and blue, so different seeds give different images of the same size.
std::shared_ptr<Texture2D> Picture(int w, int h, uint8_t seed) {
  auto t = Texture2D::Create(w, h);
  std::vector<Color32> px(size_t(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      px[size_t(y) * w + x] = {uint8_t(x + seed), uint8_t(y * 3), uint8_t((x ^ y) + seed), 255};
  t->SetPixels32(px);
  return t;
}

RectTransform* Box(const std::string& name, Transform* parent, Vector2 size) {
  auto* rt = SceneObject::Create(name, parent)->AddComponent<RectTransform>();
  rt->SetSizeDelta(size);
  return rt;
}

std::string DataFolder() {
  std::string name = "photo_album_bench_";
  // The process id keeps two runs at the same time from sharing, and deleting, one folder.
  name += std::to_string(::getpid());
  return (std::filesystem::temp_directory_path() / name).string();
}

// A world with the album's interface and a photo folder of its own.
struct Album {
  World world;
  std::string data = DataFolder();  // removed with the album
  PhotoGallery* gallery = nullptr;
  RectTransform* content = nullptr;
  SceneObject* card = nullptr;

  Album() {
    auto& r = ComponentRegistry::Instance();
    RegisterRenderTypes(r);
    game::RegisterGameObjectTypes(r);
    game::RegisterGameActivityTypes(r);
    RegisterUiTypes(r);
    Screen::SetResolution(kW, kH);
    // Set before the gallery is created, so its files go to the bench's folder.
    Application::SetPersistentDataPath(data);
    auto* cam = SceneObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->transform()->SetPosition({0, 0, -10});
    // Half the view height in units: 768 / 200 = 3.84, so 7.68 units cover 768 pixels at 100
    // pixels per unit.
    cam->AddComponent<Camera>()->orthographicSize = kH / 200.0f;
    // The same "Bench" appears in the path built by Folder(); change them together.
    cam->AddComponent<game::TemplateBase>()->sceneID = "Bench";

    SceneObject* canvas = SceneObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    RectTransform* view = Box("viewport", canvas->transform(), {kW, 580});
    content = Box("content", view->transform(), {100, 580});
    card = Box("card", canvas->transform(), {400, 400})->gameObject();
    card->AddComponent<Image>();
    auto* picture = Box("picture", card->transform(), {360, 360})->gameObject();
    auto* c = card->AddComponent<game::PhotoGalleryCard>();
    c->image = picture->AddComponent<Image>();
    // This is the pattern handed to the gallery as photoCardObj, not one of the cards counted in
    // photos.
    card->SetActive(false);

    gallery = SceneObject::Create("album")->AddComponent<PhotoGallery>();
    gallery->scrollView = view;
    gallery->cont = content;
    gallery->photoCardObj = card;
  }
  ~Album() {
    // With an error code, remove_all reports a file-system failure there and does not throw out of
    // the destructor.
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
  }
  // Ends in a slash because callers append the file name directly.
  std::string Folder() const { return data + "/all_photos/Bench/"; }
  // Destroys at once, since the loops never step the world to finish a delayed destroy. References
  // that are already empty are skipped, and the list is cleared only after the walk over it.
  void ClearCards() {
    for (auto& ref : gallery->photos)
      if (auto* c = ref.get()) DestroyImmediate(c->gameObject());
    gallery->photos.clear();
  }
};

void BM_TakePhotoOfABusyScene(benchmark::State& state) {
  Album a;
  // A full-screen background under 300 sprites of 64 x 64.
  auto* bg = SceneObject::Create("background")->AddComponent<SpriteRenderer>();
  bg->sprite = Sprite::Create(Picture(kW, kH, 0));
  // A fixed seed gives the same layout on every run, so results can be compared.
  Random::InitState(7);
  for (int i = 0; i < 300; ++i) {
    auto* o = SceneObject::Create("s");
    // The view reaches 5.12 by 3.84 units from its centre, so every sprite's centre is in view,
    // though those near the edge are partly cut off. A z of -0.1 is nearer to the camera at -10
    // than the background is.
    o->transform()->SetPosition({Random::Range(-5.0f, 5.0f), Random::Range(-3.8f, 3.8f), -0.1f});
    auto* r = o->AddComponent<SpriteRenderer>();
    // The seed wraps at 256, so sprites 256 to 299 repeat the patterns of 0 to 43, but each still
    // has a texture of its own.
    r->sprite = Sprite::Create(Picture(64, 64, uint8_t(i)));
    r->sortingOrder = i;
  }
  a.gallery->Init();
  for (auto _ : state) {
    benchmark::DoNotOptimize(a.gallery->TakePhoto());
    state.PauseTiming();
    // Cards and files would otherwise add up, and later iterations would run with a fuller album
    // than the first.
    a.ClearCards();
    std::error_code ec;
    std::filesystem::remove_all(a.Folder(), ec);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_TakePhotoOfABusyScene)->Unit(benchmark::kMillisecond);

void BM_StartAnAlbumOfTwentyPhotos(benchmark::State& state) {
  Album a;
  files::CreateDirectories(a.Folder());
  for (int i = 0; i < 20; ++i) {
    // The largest seed is 19 * 13 = 247, which fits in a byte, so all twenty photos differ.
    auto pic = Picture(PhotoGallery::kPhotoSize, PhotoGallery::kPhotoSize, uint8_t(i * 13));
    std::string path = a.Folder();
    path += "photo_";
    path += std::to_string(i);
    path += ".png";
    files::WriteFileAtomic(path, pic->EncodeToPNG());
  }
  for (auto _ : state) {
    a.gallery->Init();
    state.PauseTiming();
    // A missing photo would make the start look faster than it is, so the run is reported as an
    // error.
    if (a.gallery->photos.size() != 20) state.SkipWithError("not every photo loaded");
    a.ClearCards();
    // List components on the gallery object go too, so none are carried over into the next Init.
    for (auto* list : a.gallery->gameObject()->GetComponents<game::ImageFileList>())
      DestroyImmediate(list);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_StartAnAlbumOfTwentyPhotos)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
