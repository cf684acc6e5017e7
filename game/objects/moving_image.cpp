/*
 * Scrolls a sprite endlessly along one axis by moving a strip of copies. Start puts the image in a
 * new container, picks axis and direction from the angle, and adds copies until the strip is long
 * enough. Update moves the container, which carries the images along, and sends each image that
 * has left the screen to the other end of the strip. Update does nothing until Start has finished
 * with a valid sprite.
 */
#include "game/objects/moving_image.h"

#include <cmath>

#include "engine/core/application.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"

namespace game {

using engine::SceneObject;
using engine::Vector3;

namespace {

float Along(const Vector3& v, bool horizontal) {
  return horizontal ? v.x : v.y;
}

Vector3 AxisVector(float amount, bool horizontal) {
  return horizontal ? Vector3(amount, 0, 0) : Vector3(0, amount, 0);
}

}  // namespace

// The absolute value keeps lengths positive for a mirrored container; a destroyed container gives
// 0.
float MovingImage::AxisScale() const {
  SceneObject* c = cont.get();
  return c ? std::fabs(Along(c->transform()->localScale(), horizontal)) : 0.0f;
}

void MovingImage::Start() {
  auto* renderer = GetComponent<engine::SpriteRenderer>();
  if (!renderer || !renderer->sprite) {
    engine::Debug::LogError("MovingImage: '" + name() +
                            "' has no sprite renderer with a sprite; it does not move");
    return;
  }
  engine::Transform* tr = transform();
  SceneObject* container = SceneObject::Create(name());
  engine::Transform* ct = container->transform();
  ct->SetPosition(tr->position());
  ct->SetLocalScale(tr->localScale());
  ct->SetRotation(tr->rotation());
  // The container already has the image's position, scale and rotation, so keeping the world
  // transform leaves the image looking the same.
  tr->SetParent(ct, true);
  tr->SetLocalPosition({0, 0, 0});
  cont = container;
  images = {renderer};

  horizontal = angle % 180 == 0;
  // Angles 0 and 180 move along x and 90 along y; 0 and 90 go the positive way, 180 the negative.
  side = (angle == 0 || angle == 90) ? 1 : -1;
  ct->SetPosition(ct->position() + AxisVector(static_cast<float>(offset * side), horizontal));

  const engine::Sprite& sprite = *renderer->sprite;
  const float extent = Along(sprite.bounds().extents, horizontal);
  const float ppu = sprite.pixelsPerUnit();
  // Strip length in texture pixels per image.
  const float step = extent * 2 * AxisScale() * ppu;
  engine::Camera* cam = engine::Camera::main();
  // A zero step would keep the loop below from ending. The single image still moves.
  if (step <= 0) {
    engine::Debug::LogWarning("MovingImage: '" + name() +
                              "' has no extent along its motion; no copies are made");
  } else if (cam) {
    const float pixels = static_cast<float>(horizontal ? cam->pixelWidth() : cam->pixelHeight());
    const float cover = cam->orthographicSize * pixels * 1.5f;
    // With a step of 400, an orthographic size of 5 and 800 camera pixels, the cover is 6000, so
    // the loop stops at 15 images.
    while (step * static_cast<float>(images.size()) < cover) {
      SceneObject* copy = SceneObject::Create(name(), ct);
      auto* r = copy->AddComponent<engine::SpriteRenderer>();
      r->sprite = renderer->sprite;
      r->color = renderer->color;
      r->sortingLayerID = renderer->sortingLayerID;
      r->sortingOrder = renderer->sortingOrder;
      engine::Transform* t = copy->transform();
      t->SetLocalScale({1, 1, 1});
      t->SetLocalRotation(engine::Quaternion::identity());
      // Extents are half sizes, so images stand 2 * extent apart in the container's units, each
      // new one further along the direction of motion.
      t->SetLocalPosition(AxisVector(
          extent * 2 * static_cast<float>(side) * static_cast<float>(images.size()), horizontal));
      images.emplace_back(r);
    }
  }
  ready_ = true;
}

void MovingImage::Update() {
  SceneObject* c = cont.get();
  if (!ready_ || !c) return;
  const float delta =
      engine::Time::deltaTime() * static_cast<float>(side) * static_cast<float>(speed / 10);
  c->transform()->SetPosition(c->transform()->position() + AxisVector(delta, horizontal));

  engine::Camera* cam = engine::Camera::main();
  // Without a camera the strip still moves, but no image is wrapped.
  if (!cam) return;
  const float screen =
      static_cast<float>(horizontal ? engine::Screen::width() : engine::Screen::height());
  const float count = static_cast<float>(images.size());
  for (const auto& ref : images) {
    engine::SpriteRenderer* r = ref.get();
    if (!r || !r->sprite) continue;
    const float e = Along(r->sprite->bounds().extents, horizontal);
    const float ppu = r->sprite->pixelsPerUnit();
    // The world length of the whole strip: moving an image by it keeps the spacing, so 15 images 4
    // units wide wrap by 60.
    const float span = 2 * e * AxisScale() * count;
    engine::Transform* t = r->transform();
    const float at = Along(cam->WorldToScreenPoint(t->position()), horizontal);
    // An image wraps only once its position is a full sprite width, in texture pixels, beyond the
    // edge it moves towards.
    if (side < 0 && at < -2 * e * ppu)
      t->SetPosition(t->position() + AxisVector(span, horizontal));
    else if (side > 0 && at > 2 * e * ppu + screen)
      t->SetPosition(t->position() - AxisVector(span, horizontal));
  }
}

}  // namespace game
