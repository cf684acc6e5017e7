/*
 * Describes the render components to the component registry, so their fields can be read and
 * written by name, and supplies the loader for PNG files. RegisterRenderTypes does this in one
 * call: it builds a FieldTable per component from member pointers and getter/setter pairs, and
 * adds the sorting and material entries through shared templates. LoadPng is only handed to
 * Resources there; it does its work when a .png asset is requested.
 */
#include "engine/render/render_types.h"

#include "engine/render/camera.h"
#include "engine/render/material_asset.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/png_codec.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/resources.h"

namespace engine {
namespace {

// R needs a sortingOrder member and the two layer name accessors. The layer goes through accessors
// because the renderer stores an ID, which is looked up from the name on each write.
template <typename R>
FieldTable<R> SortingFields() {
  return FieldTable<R>()
      .template Property<std::string>(
          "sortingLayerName", [](const R& r) { return r.sortingLayerName(); },
          [](R& r, std::string n) { r.SetSortingLayerName(n); })
      .Field("sortingOrder", &R::sortingOrder);
}

// A material asset shared by the renderer (see material_asset.h).
template <typename R>
FieldTable<R> MaterialField() {
  // Effectively write-only: the getter returns null whatever material is set, so a value read here
  // must not be taken as the renderer's state.
  return FieldTable<R>().template Property<std::shared_ptr<MaterialAsset>>(
      "material", [](const R&) { return std::shared_ptr<MaterialAsset>(); },
      [](R& r, std::shared_ptr<MaterialAsset> m) {
        // A null asset, or one without a material, leaves the current material in place. The
        // material is set as shared, so renderers given the same asset use one object until one of
        // them calls material() and gets its own copy.
        if (m && m->material) r.SetSharedMaterial(m->material);
      });
}

// Decodes a PNG into a texture, or into a sprite over that texture when the request is for a
// Sprite. On failure it returns null and puts the reason in *error, which must not be null.
std::shared_ptr<Asset> LoadPng(const AssetSource& src, std::string* error) {
  // A PNG holds one image and nothing addressable inside it, so a request naming a part is refused
  // before any decoding.
  if (!src.sub.empty()) {
    *error = "no sub-asset '" + src.sub + "' in a PNG file";
    return nullptr;
  }
  DecodedImage img = PngCodec::Decode(src.bytes);
  if (!img.ok) {
    *error = "not a readable PNG: " + img.error;
    return nullptr;
  }
  auto tex = Texture2D::Create(img.width, img.height);
  tex->SetPixels32(img.pixels);
  tex->Apply();
  // Named after its file ("resources/smart_obj_12.png": "smart_obj_12"); a
  // sprite made from it takes the name too.
  const size_t slash = src.path.find_last_of('/');
  // The directory goes first, so that a dot in a folder name is not taken for the extension:
  // "v1.2/icon" gives "icon", where cutting at the last dot first would leave "v1". Only the last
  // dot counts, so "a.b.png" gives "a.b".
  std::string name = slash == std::string::npos ? src.path : src.path.substr(slash + 1);
  if (const size_t dot = name.find_last_of('.'); dot != std::string::npos) name.resize(dot);
  tex->SetName(name);
  // Any wanted type other than Sprite gets the texture itself.
  if (*src.want.type == typeid(Sprite)) return Sprite::Create(tex);
  return tex;
}

}  // namespace

void RegisterRenderTypes(ComponentRegistry& r) {
  r.RegisterEnum<CameraClearFlags>({{"Skybox", CameraClearFlags::Skybox},
                                    {"SolidColor", CameraClearFlags::SolidColor},
                                    {"Depth", CameraClearFlags::Depth},
                                    {"Nothing", CameraClearFlags::Nothing}});
  // The keys are plain strings, separate from the C++ members, so renaming a member does not
  // rename its key.
  r.Register<SpriteRenderer>("SpriteRenderer", FieldTable<SpriteRenderer>()
                                                   .Field("sprite", &SpriteRenderer::sprite)
                                                   .Field("color", &SpriteRenderer::color)
                                                   .Field("flipX", &SpriteRenderer::flipX)
                                                   .Field("flipY", &SpriteRenderer::flipY)
                                                   .Include(MaterialField<SpriteRenderer>())
                                                   .Include(SortingFields<SpriteRenderer>()));
  r.Register<MeshFilter>("MeshFilter", FieldTable<MeshFilter>().Field("mesh", &MeshFilter::mesh));
  r.Register<MeshRenderer>("MeshRenderer", FieldTable<MeshRenderer>()
                                               .Include(MaterialField<MeshRenderer>())
                                               .Include(SortingFields<MeshRenderer>()));
  r.Register<Camera>("Camera", FieldTable<Camera>()
                                   .Field("orthographic", &Camera::orthographic)
                                   .Field("orthographicSize", &Camera::orthographicSize)
                                   .Field("nearClipPlane", &Camera::nearClipPlane)
                                   .Field("farClipPlane", &Camera::farClipPlane)
                                   .Field("cullingMask", &Camera::cullingMask)
                                   .Field("clearFlags", &Camera::clearFlags)
                                   .Field("backgroundColor", &Camera::backgroundColor)
                                   .Field("rect", &Camera::rect)
                                   .Field("depth", &Camera::depth)
                                   .Field("silhouette", &Camera::silhouette));
  using PS = ParticleSystem;
  // Most of these values sit inside the nested main and shape structs, which a direct member
  // pointer does not reach, hence the getter/setter pairs. startSpeed and startSize expose only
  // the constant part of their value.
  r.Register<PS>("ParticleSystem",
                 FieldTable<PS>()
                     .Field("emission_rate", &PS::emission_rate)
                     .Field("play_on_awake", &PS::play_on_awake)
                     .Property<int>(
                         "maxParticles", [](const PS& p) { return p.main.maxParticles; },
                         [](PS& p, int v) { p.main.maxParticles = v; })
                     .Property<float>(
                         "startLifetime", [](const PS& p) { return p.main.startLifetime; },
                         [](PS& p, float v) { p.main.startLifetime = v; })
                     .Property<float>(
                         "startSpeed", [](const PS& p) { return p.main.startSpeed.constant; },
                         [](PS& p, float v) { p.main.startSpeed.constant = v; })
                     .Property<float>(
                         "startSize", [](const PS& p) { return p.main.startSize.constant; },
                         [](PS& p, float v) { p.main.startSize.constant = v; })
                     .Property<Color>(
                         "startColor", [](const PS& p) { return p.main.startColor.color; },
                         [](PS& p, Color c) {
                           // Writing a plain color also switches the mode, so the color set next
                           // is the one in use even if another mode was selected before.
                           p.main.startColor.mode = PS::GradientMode::Color;
                           p.main.startColor.color = c;
                         })
                     .Property<Vector3>(
                         "shapeScale", [](const PS& p) { return p.shape.scale; },
                         [](PS& p, Vector3 v) { p.shape.scale = v; })
                     // The particle image: the material's main texture.
                     .Property<std::shared_ptr<Sprite>>(
                         "sprite", [](const PS&) { return std::shared_ptr<Sprite>(); },
                         [](PS& p, std::shared_ptr<Sprite> s) {
                           // A null sprite clears the texture, while a system without a material
                           // ignores the sprite altogether. As with the material field, reading
                           // this property gives null.
                           if (p.material) p.material->SetMainTexture(s ? s->texture() : nullptr);
                         })
                     .Include(SortingFields<PS>()));
  Resources::RegisterLoader(".png", &LoadPng);
  RegisterMaterialAndMeshLoaders();
}

}  // namespace engine
