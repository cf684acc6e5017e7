#pragma once
// Simple 2D particle effects drawn without an engine particle system: a list
// of particles moved on the CPU each frame and one mesh of textured quads,
// one per particle, rebuilt every frame into the same arrays (four vertices
// and six 32-bit indices per particle) and drawn by a MeshRenderer on this
// object. Vertex positions are world positions, so the object stays at the
// world origin, unrotated, at unit scale.
//
// One-shot kinds emit a burst on Play; the others stream while `isPlaying`.
// The authored values are converted once (y of `direction` and `anchor`
// flipped, `speed` times 0.1, `bound` halved) at the first frame, or at the
// first emission when a burst comes earlier. Time is the scaled frame time.
// Main thread only.

#include <array>
#include <memory>
#include <vector>

#include "engine/core/object.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite.h"
#include "game/particles/custom_particle.h"
#include "game/particles/custom_particle_types.h"

namespace game {

class ParticlesController : public engine::Component {
 public:
  template <typename T>
  using Table = std::array<T, kCustomParticleTypeCount>;

  // Per-kind tables, indexed by `type`.
  static constexpr Table<bool> particleOneShots = {false, true,  true,  true,  true,
                                                   false, false, false, false, false};
  static constexpr Table<int> particleCounts = {1, 10, 4, 10, 40, 1, 1, 1, 1, 1};
  static constexpr Table<int> particleRandomCounts = {0, 2, 1, 2, 4, 0, 0, 2, 2, 0};
  static constexpr Table<float> particleSpawnTimes = {1, 30, 2, 30, 30, 0.5f, 2, 0.5f, 0.5f, 0.5f};
  static constexpr Table<float> particleSpeed = {1,    0.2f, 1,     0.2f,  0.5f,
                                                 0.5f, 0.6f, 0.75f, 0.75f, 0.6f};
  static constexpr Table<float> particleStartSpeed = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  static constexpr Table<float> particleEndSpeed = {0, 0.1f, 0.5f, 0.1f, 0, 0, 0, 0, 0, 0};
  static constexpr Table<float> particleStartSizes = {0.1f, 0.1f,  0.1f, 0.15f, 0.15f,
                                                      0.1f, 0.05f, 0.1f, 0.1f,  0.1f};
  static constexpr Table<float> particleEndSizes = {0, 0, 0, 0, 0, 0.15f, 0.5f, 0.1f, 0.1f, 0.1f};
  static constexpr Table<float> particleGravity = {0, 0, 0, 0, 40, 0, 0, 0, 1, 30};
  // Seconds at speed 10.
  static constexpr Table<float> particleLifeTime = {2, 1.5f, 3, 2, 4, 5, 6, 6, 7, 4};

  static float EaseOut(float t);
  static float EaseIn(float t);

  // A one-shot kind bursts at once; another starts its stream.
  void Play();
  // Stops a stream; one-shot kinds are unaffected.
  void Stop();
  // One emission.
  void SpawnParticles();
  // One particle at the emitter; nothing without `tParent`.
  void CreateParticle();

  // The frame's work, split for callers that drive it themselves:
  // emission timer and particle motion, then the mesh.
  void UpdateParticles(float dt);
  void RebuildMesh();

  void Start() override;
  void Update() override;
  const char* TypeName() const override { return "ParticlesController"; }

  // Authored.
  CustomParticleTypes type = CustomParticleTypes::Bubble;
  int amount = 10;
  float speed = 10;  // 10 plays the tables' times as written
  float size = 1;
  bool randomColor = false;
  std::shared_ptr<engine::Sprite> imageRes;
  engine::Ref<engine::Transform> tParent;
  engine::Vector3 anchor;
  engine::Vector2 bound;
  engine::Vector2 direction;
  bool isPlaying = false;

  std::vector<CustomParticle> particles;  // oldest first
  float spawnTimer = 0;
  engine::Ref<engine::MeshRenderer> mr;
  engine::Ref<engine::MeshFilter> mf;
  std::shared_ptr<engine::Mesh> mesh;

  // True once the authored values have been converted.
  bool converted() const { return m_converted; }

 private:
  int Kind() const;
  void ConvertAuthoredValues();
  bool m_converted = false;
};

}  // namespace game
