/*
 * Runs the life of a scene from waking to leaving. Awake publishes the instance in activeInstance,
 * which the static helpers consult, and Start collects the play objects and wires the buttons.
 * Leaving takes two stages: a button calls PlayEndAnimationsAndSounds, which sets STAT_TIMEOUT,
 * and Update then waits for sounds and animations before it asks SceneFlow for the next scene. The
 * state member is what joins the click handlers to Update.
 */
#include "game/templates/template.h"

#include <cmath>
#include <cstdint>

#include "engine/audio/audio_source.h"
#include "engine/core/application.h"
#include "engine/core/time.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "game/activities/coin_system.h"
#include "game/animation/scripted_animation_controller.h"
#include "game/audio/audio_player.h"
#include "game/common/scene_flow.h"
#include "game/particles/particle_preset_controller.h"
#include "game/templates/smart_object_generator_template45.h"
#include "game/particles/particle_shake_screen.h"
#include "kit/analytics/google_analytics.h"
#include "kit/foundation/saved_data/saved_data.h"

namespace game {

using engine::SceneObject;

namespace {

// Whole seconds since 1970-01-01 UTC through a 32-bit float, rounded down.
int64_t UnixSecondsAsFloat() {
  // A float has 24 significant bits, so around 1.7 billion seconds values lie 128 apart:
  // 1700000001 becomes 1700000000, and 1700000065 becomes 1700000128. The result can be up to
  // about a minute ahead of or behind the clock.
  const float seconds =
      static_cast<float>(static_cast<double>(engine::Time::UtcMilliseconds()) / 1000.0);
  return static_cast<int64_t>(std::floor(seconds));
}

PlayObj* PlayObjNamed(const char* name) {
  SceneObject* o = SceneObject::Find(name);
  return o ? o->GetComponent<PlayObj>() : nullptr;
}

}  // namespace

// ---------------------------------------------------------------- statics

bool Template::ActiveTypeIs(std::initializer_list<std::type_index> types) {
  Template* t = activeInstance.get();
  if (!t) return false;
  // Compares the exact runtime type, so a class derived from a listed one does not match.
  const std::type_index mine(typeid(*t));
  for (const auto& type : types)
    if (type == mine) return true;
  return false;
}

bool Template::UseTransition() {
  Template* t = activeInstance.get();
  return t && t->transition;
}

void Template::PassOnSceneFadeEnd() {
  if (Template* t = activeInstance.get()) t->OnSceneFadeInEnd();
}

// ---------------------------------------------------------------- lifecycle

bool Template::ShakenObjects(std::vector<SceneObject*>& out) {
  Template* t = activeInstance.get();
  // False means there is no list to go by, as before Start has finished; true with nothing added
  // means the list exists but holds nothing to shake.
  if (!t || !t->hasObjectList) return false;
  for (const auto& ref : t->objects) {
    PlayObj* p = ref.get();
    if (!p) continue;
    bool is_button = false;
    for (const auto& b : t->buttons) is_button = is_button || b.get() == p;
    if (!is_button) out.push_back(p->gameObject());
  }
  return true;
}

void Template::Awake() {
  activeInstance = this;
  // A scene's shake moves what its template holds.
  ParticleShakeScreen::SetObjectSource(&Template::ShakenObjects);
  SceneFlow::TryRebuildMapQueueWith(engine::SceneManager::GetActiveScene());
  engine::Camera* cam = engine::Camera::main();
  // A scene without a main camera falls back to one on the template's own object.
  if (!cam) cam = GetComponent<engine::Camera>();
  if (cam) cam->backgroundColor = engine::Color(0, 0, 0, 1);
  CheckSkip();
}

void Template::Start() {
  WimoWORKS::GoogleAnalytics::TrackPageview(engine::SceneManager::GetActiveScene().name());

  if (SceneObject* tp = SceneObject::Find("template_particles"))
    templateParticlesController = tp->GetComponent<ParticlePresetController>();

  objects.clear();
  for (PlayObj* p : SceneObject::FindObjectsOfType<PlayObj>()) objects.emplace_back(p);
  buttons.clear();
  itemsToDrawInSmart.clear();

  // The click handlers hold this reference instead of a bare this, and test it first, so a click
  // after the template is gone does nothing.
  const engine::Ref<Template> self(this);
  pauseScreen = SceneObject::Find("game_paused");
  if (SceneObject* screen = pauseScreen.get()) {
    if (PlayObj* p = PlayObjNamed("btn_continue")) {
      btnContinue = p;
      p->onClick = [self] {
        if (self) self->OnContinueButtonClick();
      };
    }
    if (PlayObj* p = PlayObjNamed("btn_pause")) {
      btnPause = p;
      p->onClick = [self] {
        if (self) self->OnPauseButtonClick();
      };
    }
    // Hidden last, after the object list is filled and both buttons are found. A search that
    // covers active objects alone would miss them under a hidden screen.
    screen->SetActive(false);
  }
  if (PlayObj* p = PlayObjNamed("btn_home")) {
    btnHome = p;
    p->gameObject()->AddComponent<engine::CircleCollider2D>();
    p->onClick = [self] {
      if (self) self->OnHomeButtonClick();
    };
  }

  EnableCoinsBar(true);

  for (const auto& ref : objects) {
    PlayObj* p = ref.get();
    // "btn" may stand anywhere in the name, so an object can count as a button without isButton
    // being set.
    if (p && (p->isButton || p->name().find("btn") != std::string::npos)) buttons.push_back(ref);
  }
  // Set once buttons is complete, because ShakenObjects uses that list to leave buttons out.
  hasObjectList = true;

  SceneFlow::TemplateAwake();

  // The visit, read by play objects that change their frame after a while.
  engine::Camera* cam = engine::Camera::main();
  // The template on the main camera supplies the scene ID; this one stands in when there is none.
  Template* main_template = cam ? cam->GetComponent<Template>() : this;
  if (!main_template) main_template = this;
  const std::string& id = main_template->sceneID;
  // For scene ID "12" the key ends in 12 and the value reads like "12,1700000000".
  WimoWORKS::SavedData::SetString("change_frame_scene_id_" + id,
                                  id + "," + std::to_string(UnixSecondsAsFloat()));
}

void Template::Update() {
  if (state == STAT_SKIP) {
    SceneFlow::LoadNextScene();
    // Leaves STAT_SKIP at once, so the load is requested a single time and not each frame.
    state = STAT_WAITING_NEXT;
  } else if (state == STAT_TIMEOUT && SoundsAndAnimationsEndedIn()) {
    // Also a one-time step. The home button wins over goToScene, and goToScene wins over the
    // normal next scene.
    state = STAT_COMPLETED;
    if (clickedHome)
      SceneFlow::LoadLastMapScene();
    else if (!goToScene.empty())
      SceneFlow::LoadScene(goToScene);
    else
      SceneFlow::LoadNextScene();
  }
}

void Template::OnDestroy() {
  // Clears the pointer only while it still names this object, so a newer template that has already
  // woken is not wiped out by the old one's end.
  if (activeInstance.get() == this) activeInstance.reset();
}

// ---------------------------------------------------------------- end of scene

void Template::PlayEndAnimationsAndSounds() {
  // Taken before the loop below starts END sounds and animations, so the picture shows the objects
  // as the player left them.
  GenerateSmartObj(SceneObject::Find("smart_obj"));
  for (const auto& ref : objects) {
    PlayObj* p = ref.get();
    if (!p) continue;
    p->PlaySound(p->endSound, false);
    if (p->hasAnimator()) {
      ScriptedAnimationController* c = p->scriptedAnimator();
      // An END slot already running is left alone instead of being started over.
      if (c && !c->HasPlayingSlot(PlayObj::Event::END)) p->TriggerEvent(PlayObj::Event::END);
    }
  }
  state = STAT_TIMEOUT;
}

bool Template::SoundsAndAnimationsEndedIn() {
  if (AudioPlayer::IsAudioPlaying()) return false;
  // These events do not hold up the scene's end; an idle animation that loops would otherwise keep
  // Update waiting for good.
  static constexpr PlayObj::Event kIgnored[] = {PlayObj::Event::START, PlayObj::Event::IDLE,
                                                PlayObj::Event::INTERACTIVE};
  for (const auto& ref : objects) {
    PlayObj* p = ref.get();
    // Hidden objects are passed over, so an animation on one cannot block the change of scene.
    if (!p || !p->gameObject()->activeInHierarchy() || !p->hasAnimator()) continue;
    ScriptedAnimationController* c = p->scriptedAnimator();
    if (c && c->HasPlayingExcept(false, std::span<const PlayObj::Event>(kIgnored))) return false;
  }
  return true;
}

void Template::GenerateSmartObj(SceneObject* target) {
  // Runs at most once per template, however often the end of the scene is triggered.
  if (!target || isSmartObjectGenerated) return;
  for (PlayObj* p : SceneObject::FindObjectsOfType<PlayObj>())
    if (p->shouldDrawIntoSmart || !p->drawIntoSmartByID.empty())
      itemsToDrawInSmart.emplace_back(p->gameObject());
  // The index moves on only when an entry is kept, because erasing shifts the next entry into the
  // same place.
  for (size_t i = 0; i < itemsToDrawInSmart.size();) {
    SceneObject* o = itemsToDrawInSmart[i].get();
    if (!o || !o->activeInHierarchy()) {
      itemsToDrawInSmart.erase(itemsToDrawInSmart.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    // Badges and locks are not drawn.
    std::vector<engine::Transform*> children = o->transform()->children();
    // Walks a copy, since detaching a child changes the parent's own list. Detaching comes before
    // Destroy so that the child is out of the hierarchy even if its destruction waits until the
    // frame ends.
    for (engine::Transform* child : children) {
      child->SetParent(nullptr);
      engine::Destroy(child->gameObject());
    }
    ++i;
  }
  SceneObject* holder = SceneObject::Create("smart_obj_generator");
  auto* generator = holder->AddComponent<SmartObjectGeneratorTemplate45>();
  generator->GenerateSmart(target->GetComponent<PlayObj>(), itemsToDrawInSmart);
  isSmartObjectGenerated = true;
}

// ---------------------------------------------------------------- buttons

void Template::OnPauseButtonClick() {
  if (SceneObject* screen = pauseScreen.get()) screen->SetActive(true);
  state = STAT_PAUSED;
  // Home and pause ignore input while the pause screen is up; OnContinueButtonClick allows both
  // again.
  if (PlayObj* b = btnHome.get()) b->inputAllowed = false;
  if (PlayObj* b = btnPause.get()) b->inputAllowed = false;
}

void Template::OnContinueButtonClick() {
  if (SceneObject* screen = pauseScreen.get()) screen->SetActive(false);
  state = STAT_ENABLED;
  if (PlayObj* b = btnHome.get()) b->inputAllowed = true;
  if (PlayObj* b = btnPause.get()) {
    b->inputAllowed = true;
    b->PlaySound(b->clickSound, false);
  }
}

void Template::OnHomeButtonClick() {
  PlayEndAnimationsAndSounds();
  // Switching the collider off keeps the home button from being hit again while the end animations
  // play.
  if (PlayObj* b = btnHome.get())
    if (auto* circle = b->GetComponent<engine::CircleCollider2D>()) circle->SetEnabled(false);
  // Read by Update once the wait is over, where it selects the last map scene.
  clickedHome = true;
}

void Template::OnNextButtonCLick() {
  PlayEndAnimationsAndSounds();
}

// ---------------------------------------------------------------- scene parts

void Template::OnSceneFadeInEnd() {
  // fadedIn limits the intro to one playing, so a second fade adds no further audio source. The
  // soundtrack call below is made each time.
  if (introSound && !fadedIn) {
    auto* source = gameObject()->AddComponent<engine::AudioSource>();
    source->clip = introSound;
    source->loop = false;
    source->Play();
    fadedIn = true;
  }
  ChangeSoundtrack();
}

void Template::ChangeSoundtrack() {
  SceneFlow::ChangeSoundtrack(soundtrack);
}

void Template::EnableCoinsBar(bool enable) {
  CoinSystem* coins = CoinSystem::instance.get();
  // Without a coin system coinsBarActive keeps its value, so a later call can still take effect.
  if (enable == coinsBarActive || !coins) return;
  if (auto* sprite = coins->GetComponent<engine::SpriteRenderer>()) sprite->SetEnabled(enable);
  // The counter's text label is a child with its own renderer.
  for (engine::Transform* child : coins->transform()->children())
    if (auto* r = child->gameObject()->GetComponent<engine::Renderer>()) {
      r->SetEnabled(enable);
      // Stops at the first child that has a renderer; further children are left as they are.
      break;
    }
  coinsBarActive = enable;
}

void Template::SetObjectsActive(bool active) {
  SceneObject* own_root = transform()->root()->gameObject();
  for (SceneObject* root : engine::SceneManager::GetActiveScene().GetRootGameObjects()) {
    // Checked before the template's own root, so a template that sits on "camera" is passed over
    // without the warning.
    if (root->name() == "camera") continue;
    if (root == own_root) {
      // Hiding it would stop this template's frame work and the scene would
      // stay behind the opaque overlay.
      if (!active)
        engine::Debug::LogWarning(
            "Template: the scene root '" + root->name() +
            "' carries the template and is not named \"camera\"; kept active");
      continue;
    }
    root->SetActive(active);
  }
}

void Template::PlayTemplateEffect(PlayObj::Event key) {
  if (ParticlePresetController* c = templateParticlesController.get()) c->PlaySlot(key);
}

void Template::Reset() {
  // Until another template wakes, ActiveTypeIs, UseTransition and ShakenObjects return false and
  // PassOnSceneFadeEnd does nothing.
  activeInstance = {};
}

}  // namespace game
