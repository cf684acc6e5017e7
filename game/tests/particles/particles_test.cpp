/*
 * Drives a particle controller from its authored values to the mesh it draws. Play() makes a
 * one-shot kind burst at once, while for a stream it sets isPlaying and the following frames emit.
 * Step() then ages, moves and fades the particles. Authored values are converted once, at the
 * first frame or the first emission, whichever comes first, so a test that sets speed or direction
 * does it before either. The fixture's emitter supplies the origin and scale of the particles.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/random.h"
#include "engine/render/sprite.h"
#include "engine/scene/scene_template.h"
#include "engine/testing/test_world.h"
#include "game/particles/particle_types.h"
#include "game/particles/particles_controller.h"

namespace {

using game::CustomParticleTypes;
using game::ParticlesController;

// The image is plain white; what matters to these tests is its width and height.
std::shared_ptr<engine::Sprite> Image(int w, int h) {
  auto t = engine::Texture2D::Create(w, h);
  t->Fill({255, 255, 255, 255});
  return engine::Sprite::Create(t);
}

class ParticlesTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    emitter = engine::SceneObject::Create("emitter")->transform();
  }
  // A controller of the kind, authored speed 10 (the tables' own pace).
  ParticlesController* Make(CustomParticleTypes type, int amount = 10) {
    auto* c = engine::SceneObject::Create("particles")->AddComponent<ParticlesController>();
    c->type = type;
    c->amount = amount;
    // Conversion divides by 10, so this becomes a speed of 1 and table lifetimes apply unchanged.
    c->speed = 10;
    c->size = 1;
    c->imageRes = Image(32, 32);
    c->tParent = emitter;
    return c;
  }
  engine::Transform* emitter = nullptr;
};

// Some counts are random, such as 40 to 43 for fireworks, so 60 bursts are made and both ends of
// the range must turn up. An explosion of amount 12 gives 3 particles, and one of amount 0 still
// gives 1.
TEST_F(ParticlesTest, OneShotKindsBurstTheirTableCount) {
  struct Case {
    CustomParticleTypes type;
    int amount;
    size_t min, max;
  };
  const Case cases[] = {
      {CustomParticleTypes::Fireworks, 10, 40, 43}, {CustomParticleTypes::Explosion, 12, 3, 3},
      {CustomParticleTypes::Explosion, 4, 1, 1},    {CustomParticleTypes::Explosion, 0, 1, 1},
      {CustomParticleTypes::Burst, 10, 4, 4},       {CustomParticleTypes::Sparkle, 10, 10, 11},
  };
  for (const Case& c : cases) {
    ParticlesController* p = Make(c.type, c.amount);
    size_t seenMin = 1000, seenMax = 0;
    for (int i = 0; i < 60; ++i) {
      // No frame runs between the bursts, so the particles pile up and each count is the growth of
      // the list.
      const size_t before = p->particles.size();
      p->Play();
      const size_t n = p->particles.size() - before;
      seenMin = std::min(seenMin, n);
      seenMax = std::max(seenMax, n);
    }
    EXPECT_EQ(seenMin, c.min) << int(c.type) << " amount " << c.amount;
    EXPECT_EQ(seenMax, c.max) << int(c.type) << " amount " << c.amount;
    EXPECT_FALSE(p->isPlaying);
    // With randomColor off every particle is white.
    for (const auto& q : p->particles) EXPECT_EQ(q.color, engine::Color::white());
  }
}

TEST_F(ParticlesTest, ParticlesLiveTheirTableTimeDividedByTheSpeed) {
  struct Case {
    CustomParticleTypes type;
    float speed;
    float seconds;
  };
  const Case cases[] = {{CustomParticleTypes::Fireworks, 10, 4},
                        {CustomParticleTypes::Fireworks, 20, 2},
                        {CustomParticleTypes::Explosion, 10, 1.5f},
                        {CustomParticleTypes::Burst, 5, 6}};
  for (const Case& c : cases) {
    ParticlesController* p = Make(c.type);
    // Has to come before the Step() below, which converts the speed.
    p->speed = c.speed;
    Step();
    p->Play();
    const size_t n = p->particles.size();
    ASSERT_GT(n, 0u);
    // Four seconds are 240 frames. The particles must be complete after 238 and gone after 241,
    // which leaves a little room for rounding in the summed frame times. The added 0.5 rounds the
    // product to the nearest frame.
    const int frames = static_cast<int>(c.seconds * 60 + 0.5f);
    Step(frames - 2);
    EXPECT_EQ(p->particles.size(), n) << int(c.type);
    Step(3);
    EXPECT_TRUE(p->particles.empty()) << int(c.type);
    engine::DestroyImmediate(p->gameObject());
  }
}

TEST_F(ParticlesTest, SnowNeverFadesWhileRainDoes) {
  ParticlesController* snow = Make(CustomParticleTypes::Snow);
  ParticlesController* rain = Make(CustomParticleTypes::RainShower);
  // Setting the flag directly starts a stream just as well as Play() does.
  snow->isPlaying = rain->isPlaying = true;
  float rainMin = 1;
  // Runs for 7.5 s, longer than a snowflake's 7 s, so the first flakes have already ended and any
  // late fade would have been seen.
  for (int i = 0; i < 7 * 60 + 30; ++i) {
    Step();
    for (const auto& q : snow->particles) ASSERT_EQ(q.color.a, 1.0f) << "frame " << i;
    for (const auto& q : rain->particles) rainMin = std::min(rainMin, q.color.a);
  }
  EXPECT_LT(rainMin, 0.2f);
  // Snow still ends with its life: nothing older than 7 s is left.
  ASSERT_FALSE(snow->particles.empty());
  // lifeTime is the used share of the life, with 1 as its end, not a number of seconds.
  for (const auto& q : snow->particles) EXPECT_LT(q.lifeTime, 1.0f);
  snow->Stop();
  Step(7 * 60 + 5);
  EXPECT_TRUE(snow->particles.empty());
}

// A stream of amount 0 stays switched on, but its spawn timer never advances in these 600 frames.
// The second stream shows that the same setup does emit with an amount of 10.
TEST_F(ParticlesTest, StreamWithAmountZeroNeverEmits) {
  ParticlesController* silent = Make(CustomParticleTypes::Bubble, 0);
  ParticlesController* busy = Make(CustomParticleTypes::Bubble, 10);
  silent->Play();
  busy->Play();
  Step(600);
  EXPECT_TRUE(silent->isPlaying);
  EXPECT_TRUE(silent->particles.empty());
  EXPECT_EQ(silent->spawnTimer, 0);
  EXPECT_FALSE(busy->particles.empty());
}

TEST_F(ParticlesTest, StopEndsStreamsAndOneShotKindsIgnoreIt) {
  ParticlesController* burst = Make(CustomParticleTypes::Explosion, 12);
  ParticlesController* stream = Make(CustomParticleTypes::Smoke, 50);
  Step();
  burst->Play();
  stream->Play();
  EXPECT_TRUE(stream->isPlaying);
  burst->Stop();
  // No frame has run since Play(), so the stream has had no chance to emit and must stay empty.
  // The burst made its 3 particles inside Play() itself.
  stream->Stop();
  EXPECT_FALSE(stream->isPlaying);
  EXPECT_EQ(burst->particles.size(), 3u);
  // Half a second is well inside the explosion's life of 1.5 s, so a lower count could only come
  // from Stop().
  Step(30);
  EXPECT_EQ(burst->particles.size(), 3u);  // they live out their life
  EXPECT_TRUE(stream->particles.empty());
}

TEST_F(ParticlesTest, BurstBeforeTheFirstFrameFliesTheConvertedWay) {
  // Authored values point y down: (0, 10) moves the particles down, and the
  // anchor (50, 50) sits half a unit right and below, times the emitter scale.
  emitter->SetPosition({1, 2, 0});
  emitter->SetLocalScale({2, 2, 1});
  // The anchor's 50 becomes 0.5 and then 1 with the emitter scale of 2. The particle therefore
  // starts at x = 1 + 1 = 2 and y = 2 - 1 = 1.
  ParticlesController* p = Make(CustomParticleTypes::Spray);
  p->direction = {0, 10};
  p->anchor = {50, 50, 0};
  p->bound = {40, 40};
  ParticlesController* early = Make(CustomParticleTypes::Burst);
  early->direction = {0, 10};
  early->Play();  // before its first frame
  // Makes a single particle without Play(). This path must convert the authored values too, as no
  // frame has run yet.
  p->CreateParticle();
  ASSERT_EQ(p->particles.size(), 1u);
  EXPECT_NEAR(p->particles[0].position.x, 2, 1e-5);
  EXPECT_NEAR(p->particles[0].position.y, 1, 1e-5);
  EXPECT_NEAR(p->particles[0].velocity.y, -10 * 0.6f, 1e-5);
  ASSERT_EQ(early->particles.size(), 4u);
  const float startY = early->particles[0].position.y;
  EXPECT_EQ(early->particles[0].velocity.y, -10);
  Step(10);
  // Converted once only, although the first frame came after the burst.
  EXPECT_EQ(early->direction.y, -10);
  // A second conversion would leave a speed of 0.1 and turn the direction back up to +10.
  EXPECT_EQ(early->speed, 1);
  // The authored bound of 40 is a full extent, and conversion halves it.
  EXPECT_EQ(p->bound, (engine::Vector2{20, 20}));
  EXPECT_LT(early->particles[0].position.y, startY);
}

TEST_F(ParticlesTest, NoEmitterNoParticlesButTimersRun) {
  ParticlesController* p = Make(CustomParticleTypes::Bubble, 100);
  // With no emitter there is no origin to spawn from, so the controller must run its frames
  // without emitting. Its mesh is still created and stays empty.
  p->tParent.reset();
  p->Play();
  Step(120);
  EXPECT_TRUE(p->particles.empty());
  EXPECT_TRUE(p->mesh->vertices.empty());
}

TEST_F(ParticlesTest, MeshHasOneQuadPerParticle) {
  ParticlesController* p = Make(CustomParticleTypes::Burst);
  p->size = 2;
  Step();
  ASSERT_TRUE(p->mesh);
  ASSERT_TRUE(p->mf);
  EXPECT_EQ(p->mf->mesh, p->mesh);
  EXPECT_EQ(p->mr->sortingOrder, 5);
  EXPECT_TRUE(p->mesh->isDynamic());
  // The particles are placed by hand and the mesh is rebuilt without a frame, so their age stays 0
  // and the expected size is exact.
  p->particles.clear();
  p->particles.emplace_back(engine::Vector2{1, 2}, engine::Vector2{}, 2.0f,
                            engine::Color{1, 0, 0, 0.5f});
  p->particles.emplace_back(engine::Vector2{-3, 0}, engine::Vector2{}, 2.0f,
                            engine::Color::white());
  p->RebuildMesh();
  const engine::Mesh& m = *p->mesh;
  ASSERT_EQ(m.vertices.size(), 8u);
  ASSERT_EQ(m.uv.size(), 8u);
  ASSERT_EQ(m.colors.size(), 8u);
  // The corners run bottom left, bottom right, top left, top right, and two triangles share the
  // diagonal from 0 to 3. The second quad uses the same pattern shifted by 4.
  EXPECT_EQ(m.triangles, (std::vector<uint32_t>{0, 3, 1, 0, 2, 3, 4, 7, 5, 4, 6, 7}));
  // This is half a side: 2 x 0.1 x 0.15 = 0.03, so the first quad spans x from 0.97 to 1.03.
  const float h = 2 * 0.1f * 0.15f;  // size x start size x 0.15 at age 0
  const engine::Vector3 corners[4] = {
      {1 - h, 2 - h, 0}, {1 + h, 2 - h, 0}, {1 - h, 2 + h, 0}, {1 + h, 2 + h, 0}};
  const engine::Vector2 uvs[4] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(m.vertices[i].x, corners[i].x, 1e-6) << i;
    EXPECT_NEAR(m.vertices[i].y, corners[i].y, 1e-6) << i;
    EXPECT_EQ(m.vertices[i].z, 0);
    EXPECT_EQ(m.uv[i], uvs[i]);
    EXPECT_EQ(m.uv[4 + i], uvs[i]);
    EXPECT_EQ(m.colors[i], (engine::Color{1, 0, 0, 0.5f}));
    EXPECT_EQ(m.colors[4 + i], engine::Color::white());
  }
  EXPECT_NEAR(m.vertices[4].x, -3 - h, 1e-6);
  // Fewer particles shrink the arrays; the survivors keep the layout.
  p->particles.pop_back();
  // m still refers to the mesh fetched before, so the rebuild has to refill that object rather
  // than put a new one in its place.
  p->RebuildMesh();
  EXPECT_EQ(m.vertices.size(), 4u);
  EXPECT_EQ(m.triangles, (std::vector<uint32_t>{0, 3, 1, 0, 2, 3}));
}

// The longer side is stretched: a 200 x 100 image gives a quad of 0.06 by 0.03, and a 100 x 200
// image swaps the two.
TEST_F(ParticlesTest, QuadAspectFollowsTheImage) {
  struct Case {
    int w, h;
    float ratio;  // quad width / height
  };
  for (const Case c : {Case{200, 100, 2}, Case{100, 200, 0.5f}, Case{64, 64, 1}}) {
    ParticlesController* p = Make(CustomParticleTypes::Burst);
    p->imageRes = Image(c.w, c.h);
    Step();
    p->particles.emplace_back(engine::Vector2{}, engine::Vector2{}, 1.0f, engine::Color::white());
    p->RebuildMesh();
    const auto& v = p->mesh->vertices;
    const float width = v[1].x - v[0].x, height = v[2].y - v[0].y;
    EXPECT_NEAR(width / height, c.ratio, 1e-5) << c.w << "x" << c.h;
    // The short side keeps the plain size.
    EXPECT_NEAR(std::min(width, height), 2 * 0.1f * 0.15f, 1e-6);
    engine::DestroyImmediate(p->gameObject());
  }
}

TEST_F(ParticlesTest, FireworksFallUnderGravity) {
  ParticlesController* p = Make(CustomParticleTypes::Fireworks);
  // Conversion flips this to +20, and a random factor between 0.75 and 1.25 gives a starting speed
  // of 15 to 25 upwards.
  p->direction = {0, -20};  // authored upwards
  Step();
  p->Play();
  ASSERT_FALSE(p->particles.empty());
  const float v0 = p->particles[0].velocity.y;
  EXPECT_GE(v0, 20 * 0.75f);
  EXPECT_LE(v0, 20 * 1.25f);
  EXPECT_GE(p->particles[0].velocity.x, -40);
  EXPECT_LE(p->particles[0].velocity.x, 40);
  // One second is within the four that fireworks live, so particle 0 is still the one measured
  // before.
  Step(60);
  // Gravity 40 at speed 1: 80 units per second of velocity lost.
  EXPECT_NEAR(p->particles[0].velocity.y, v0 - 80, 1e-2);
}

TEST_F(ParticlesTest, ScenesAuthorControllers) {
  engine::ComponentRegistry& registry = engine::ComponentRegistry::Instance();
  // The component type has to be registered before the parse, which finds it by the name in the
  // scene text.
  game::RegisterGameParticleTypes(registry);
  const char* scene = R"({"objects": [
    {"name": "Emitter"},
    {"name": "Fx", "components": [{"type": "ParticlesController", "fields": {
      "type": "Explosion", "amount": 12, "speed": 20, "size": 2, "randomColor": true,
      "tParent": "Emitter", "anchor": [1, 2, 0], "bound": [4, 6], "direction": [0, 5],
      "isPlaying": false}}]}
  ]})";
  std::vector<std::string> errors;
  auto t = engine::SceneTemplate::Parse("fx.json", scene, engine::SceneTemplate::Kind::Scene,
                                        registry, &errors);
  ASSERT_TRUE(t) << (errors.empty() ? "" : errors[0]);
  auto roots = t->Build(nullptr);
  auto* p = roots[1]->GetComponent<ParticlesController>();
  ASSERT_TRUE(p);
  EXPECT_EQ(p->type, CustomParticleTypes::Explosion);
  // The scene names its emitter by a string, and the build turns that into a link to the other
  // root's transform.
  EXPECT_EQ(p->tParent.get(), roots[0]->transform());
  EXPECT_EQ(p->amount, 12);
  p->Play();
  // No frame has run since the build, so Play() itself must convert the values: amount 12 gives 3
  // particles, and the direction of 5 turns into -5.
  EXPECT_EQ(p->particles.size(), 3u);
  EXPECT_EQ(p->direction.y, -5);
}

}  // namespace
