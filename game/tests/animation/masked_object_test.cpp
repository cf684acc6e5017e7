#include "game/animation/masked_object.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/render_texture.h"
#include "engine/render/shader.h"
#include "engine/render/sorting_layer.h"
#include "engine/testing/test_world.h"

namespace {

using game::MaskedObject;

constexpr engine::Color32 kRed{255, 0, 0, 255};
constexpr engine::Color32 kBlack{0, 0, 0, 255};

std::shared_ptr<engine::Sprite> Solid(int w, int h, float ppu = 100) {
  auto t = engine::Texture2D::Create(w, h);
  t->Fill(kRed);
  return engine::Sprite::Create(t, engine::Rect(0, 0, float(w), float(h)), {0.5f, 0.5f}, ppu);
}

class MaskedObjectTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::Graphics::Reset();
    engine::SortingLayer::Reset();
  }
  void TearDown() override {
    EngineTest::TearDown();
    engine::Graphics::Reset();
  }
  MaskedObject* Make(int w, int h, float ppu = 100) {
    obj = engine::SceneObject::Create("masked");
    sprite = obj->AddComponent<engine::SpriteRenderer>();
    sprite->sprite = Solid(w, h, ppu);
    return obj->AddComponent<MaskedObject>();
  }
  // A local point of the sprite mapped onto the mask's unit square.
  engine::Vector3 ToMask(engine::Vector3 p) const {
    return sprite->sharedMaterial()->GetMatrix("_MaskMatrix").MultiplyPoint3x4(p);
  }
  // The view of one unit framed by an 8 x 8 camera.
  std::shared_ptr<engine::RenderTexture> Render() {
    auto rt = engine::RenderTexture::Create(8, 8);
    auto* o = engine::SceneObject::Create("cam");
    o->transform()->SetPosition({0, 0, -10});
    auto* cam = o->AddComponent<engine::Camera>();
    cam->orthographicSize = 0.5f;
    cam->targetTexture = rt;
    cam->backgroundColor = engine::Color(0, 0, 0, 1);
    cam->Render();
    engine::DestroyImmediate(o);
    return rt;
  }
  engine::SceneObject* obj = nullptr;
  engine::SpriteRenderer* sprite = nullptr;
};

TEST_F(MaskedObjectTest, DefaultMaskIsAnInvertedTextureTenPercentLarger) {
  MaskedObject* m = Make(100, 50);
  Step();
  ASSERT_TRUE(m->m_maskTexture);
  EXPECT_EQ(m->m_maskTexture->width(), 110);
  EXPECT_EQ(m->m_maskTexture->height(), 55);
  EXPECT_TRUE(m->inverted());
  ASSERT_TRUE(m->m_maskRenderer);
  EXPECT_EQ(m->m_maskRenderer->gameObject()->name(), "_mask");
  EXPECT_EQ(m->m_maskRenderer->transform()->parent(), obj->transform());
  // Sized to the sprite: 2 x half-width x local scale.
  EXPECT_NEAR(m->m_maskRenderer->transform()->localScale().x, 1, 1e-6);
  EXPECT_NEAR(m->m_maskRenderer->transform()->localScale().y, 0.5f, 1e-6);
  const auto& mat = sprite->sharedMaterial();
  EXPECT_EQ(mat->shader()->name(), "Masked/Mask");
  EXPECT_EQ(mat->renderQueue(), 3000);
  EXPECT_EQ(mat->color(), engine::Color::white());
  EXPECT_EQ(mat->GetTexture("_MaskTex"), m->m_maskTexture);
  EXPECT_EQ(m->m_mainTexture, sprite->sprite->texture());
}

TEST_F(MaskedObjectTest, UntouchedMaskedSpriteIsFullyVisible) {
  Make(8, 8, 8);  // one unit
  Step(2);
  auto rt = Render();
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) ASSERT_EQ(rt->Row(y)[x], kRed) << x << "," << y;
}

TEST_F(MaskedObjectTest, TurningTheMaskTurnsTheCut) {
  MaskedObject* m = Make(8, 8, 8);
  Step();
  // An opaque mask with the cut reversed hides what it covers: a bar two
  // pixels wide (0.25 units, and 1.5 x scale covers that) through the middle.
  m->m_maskTexture->Fill({255, 255, 255, 255});
  m->m_maskRenderer->SetEnabled(false);  // the mask's own sprite stays out of the picture
  engine::Transform* mask = m->m_maskRenderer->transform();
  mask->SetLocalScale({0.25f / 1.5f, 2, 1});
  Step();
  auto vertical = Render();
  mask->SetLocalEulerAngles({0, 0, 90});
  Step();
  auto horizontal = Render();
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      const bool inColumn = x == 3 || x == 4, inRow = y == 3 || y == 4;
      ASSERT_EQ(vertical->Row(y)[x], inColumn ? kBlack : kRed) << x << "," << y;
      ASSERT_EQ(horizontal->Row(y)[x], inRow ? kBlack : kRed) << x << "," << y;
    }
}

TEST_F(MaskedObjectTest, TurningSpriteAndMaskTogetherChangesNothing) {
  MaskedObject* m = Make(100, 100);
  Step();
  engine::Transform* mask = m->m_maskRenderer->transform();
  mask->SetLocalPosition({0.2f, 0.1f, 0});
  mask->SetLocalEulerAngles({0, 0, 30});
  Step();
  const engine::Vector3 p{0.3f, -0.2f, 0};
  const engine::Vector3 before = ToMask(p);
  // The centre of the mask maps to the middle of its unit square.
  EXPECT_NEAR(ToMask({0.2f, 0.1f, 0}).x, 0.5f, 1e-5);
  EXPECT_NEAR(ToMask({0.2f, 0.1f, 0}).y, 0.5f, 1e-5);
  obj->transform()->SetLocalEulerAngles({0, 0, 45});
  Step();
  const engine::Vector3 after = ToMask(p);
  EXPECT_NEAR(after.x, before.x, 1e-5);
  EXPECT_NEAR(after.y, before.y, 1e-5);
  // Turning only the mask by 30 more degrees turns the cut with it: the
  // point turned by 30 degrees about the mask's centre lands where p did.
  mask->SetLocalEulerAngles({0, 0, 60});
  Step();
  const float a = 30 * 3.14159265f / 180;
  const engine::Vector3 d = p - engine::Vector3{0.2f, 0.1f, 0};
  const engine::Vector3 turned{0.2f + d.x * std::cos(a) - d.y * std::sin(a),
                               0.1f + d.x * std::sin(a) + d.y * std::cos(a), 0};
  EXPECT_NEAR(ToMask(turned).x, before.x, 1e-5);
  EXPECT_NEAR(ToMask(turned).y, before.y, 1e-5);
}

TEST_F(MaskedObjectTest, SetRectPlacesAndSizesTheMask) {
  MaskedObject* m = Make(100, 50);
  obj->transform()->SetLocalScale({2, 2, 1});
  Step();
  engine::Transform* mask = m->m_maskRenderer->transform();
  // Width equal to the mask texture's pixels: the sprite's world width.
  m->SetRect({1, -0.5f, 110, 55});
  EXPECT_NEAR(mask->localScale().x, 2, 1e-5);
  EXPECT_NEAR(mask->localScale().y, 1, 1e-5);
  EXPECT_NEAR(mask->localPosition().x, 0.5f, 1e-6);
  EXPECT_NEAR(mask->localPosition().y, -0.25f, 1e-6);
  m->SetRect({0, 0, 55, 0});
  EXPECT_NEAR(mask->localScale().x, 1, 1e-5);
  EXPECT_EQ(mask->localScale().y, 0);
  Step();  // a zero scale still gives a usable matrix
  EXPECT_TRUE(std::isfinite(ToMask({0.1f, 0.1f, 0}).x));
}

TEST_F(MaskedObjectTest, MaskMadeBeforeTheFirstFrameIsKept) {
  // As an animation kind does when its controller wakes: a mask of its own.
  MaskedObject* m = Make(100, 100);
  auto tex = engine::Texture2D::Create(10, 10);
  m->CreateMask(engine::Sprite::Create(tex));
  Step();
  int masks = 0;
  for (engine::Transform* c : obj->transform()->children())
    masks += c->gameObject()->name() == "_mask";
  EXPECT_EQ(masks, 1);
  EXPECT_EQ(m->m_maskTexture, tex);
  EXPECT_EQ(sprite->sharedMaterial()->shader()->name(), "Masked/Mask");
  EXPECT_EQ(sprite->sharedMaterial()->GetTexture("_MaskTex"), tex);
  EXPECT_FALSE(m->inverted());
}

TEST_F(MaskedObjectTest, MaskTexturesGoWithTheirMask) {
  MaskedObject* m = Make(100, 100);
  Step();
  std::weak_ptr<engine::Texture2D> made = m->m_maskTexture;
  ASSERT_FALSE(made.expired());
  m->DestroyMask();
  Step();
  EXPECT_TRUE(made.expired());
  EXPECT_FALSE(sprite->sharedMaterial()->GetTexture("_MaskTex"));
  // Updates go on without a mask object; a new mask takes over.
  Step();
  m->CreateMask(Solid(20, 20));
  Step();
  EXPECT_EQ(m->m_maskTexture->width(), 20);
  EXPECT_EQ(logs().ErrorCount(), 0);
}

TEST_F(MaskedObjectTest, DetachedMaskStaysWhenTheSpriteMoves) {
  auto* parent = engine::SceneObject::Create("parent");
  MaskedObject* m = Make(100, 100);
  obj->transform()->SetParent(parent->transform());
  m->detachCreatedMask = true;
  Step();
  engine::Transform* mask = m->m_maskRenderer->transform();
  EXPECT_EQ(mask->parent(), parent->transform());
  obj->transform()->SetPosition({3, 0, 0});
  EXPECT_EQ(mask->position().x, 0);
}

TEST_F(MaskedObjectTest, WithoutASpriteTheComponentTurnsItselfOff) {
  auto* o = engine::SceneObject::Create("bare");
  auto* m = o->AddComponent<MaskedObject>();
  EXPECT_FALSE(m->enabled());
  m->SetRect({0, 0, 10, 10});
  Step(2);
  EXPECT_FALSE(m->m_maskRenderer);
  EXPECT_EQ(logs().ErrorCount(), 0);
}

}  // namespace
