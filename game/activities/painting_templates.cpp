/*
 * Runs the two painting scenes from their first frame to their end and reopens the locks of tools
 * unlocked earlier. Each Start calls the base Start, refills the list of layers, wires the buttons
 * it finds by name and then calls RestoreUnlockedTools, which parses the stored ids and matches
 * them to the tools in the scene. Template40 checks its layers in each Update and starts the end
 * sequence itself, while Template44 leaves the ending to its next button. Where a named object is
 * absent, its wiring is skipped.
 */
#include "game/activities/painting_templates.h"

#include <algorithm>
#include <charconv>

#include "engine/core/application.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/circle_collider2d.h"
#include "game/activities/draw_layer.h"
#include "game/activities/template44_layer.h"
#include "game/activities/tool.h"
#include "game/activities/tool_lock.h"
#include "kit/foundation/saved_data/saved_data.h"

namespace game {

using engine::SceneObject;

void RestoreUnlockedTools(const std::string& sceneID, std::vector<int>& list) {
  // Emptying comes before the early returns, so a scene with nothing stored ends with an empty
  // list, not with old ids.
  list.clear();
  const std::string key = Tool::PurchasedToolsKey(sceneID);
  if (!SceneObject::Find("WimoWORKS") || !WimoWORKS::SavedData::HasKey(key)) return;
  const std::string text = WimoWORKS::SavedData::GetString(key, "");
  if (text.empty()) return;
  size_t begin = 0;
  // The test is <= so that the part after a trailing comma is still looked at: "3," gives "3" and
  // then an empty part, which is logged. After the last part begin is text.size() + 1 and the loop
  // ends.
  while (begin <= text.size()) {
    size_t end = text.find(',', begin);
    if (end == std::string::npos) end = text.size();
    const char* first = text.data() + begin;
    const char* last = text.data() + end;
    int value = 0;
    const auto r = std::from_chars(first, last, value);
    // from_chars skips no spaces and stops at the first character it cannot use, so comparing
    // r.ptr with last rejects "7x", which would otherwise pass as 7. A number too large for int is
    // rejected through r.ec.
    if (first == last || r.ec != std::errc() || r.ptr != last) {
      std::string part(first, last);
      engine::Debug::LogWarning("Unlocked tools of '" + sceneID + "': '" + part +
                                "' is not a tool id; skipped");
    } else if (std::find(list.begin(), list.end(), value) == list.end()) {
      list.push_back(value);
    }
    begin = end + 1;
  }
  for (Tool* tool : SceneObject::FindObjectsOfType<Tool>()) {
    const PlayObj* p = tool->playObj.get();
    ToolLock* lock = tool->toolLock.get();
    if (p && lock && std::find(list.begin(), list.end(), p->imgID) != list.end())
      lock->RemoveLock();
  }
}

// ---------------------------------------------------------------- Template40

bool Template40::SceneCompleted() const {
  // An empty ref counts as done, so it cannot hold the scene open.
  for (const auto& ref : layers)
    if (const DrawLayer* l = ref.get(); l && !l->isDone) return false;
  return true;
}

void Template40::DisableTools() {
  for (Tool* tool : SceneObject::FindObjectsOfType<Tool>()) {
    tool->disabled = true;
    if (auto* box = tool->GetComponent<engine::BoxCollider2D>()) box->SetEnabled(false);
  }
}

void Template40::Start() {
  Template::Start();
  if (SceneObject* o = SceneObject::Find("btn_next"))
    if (PlayObj* p = o->GetComponent<PlayObj>()) {
      nextButton = p;
      const engine::Ref<Template40> self(this);
      p->onClick = [self] {
        if (self) self->OnNextButtonCLick();
      };
    }
  layers.clear();
  for (DrawLayer* l : SceneObject::FindObjectsOfType<DrawLayer>()) {
    layers.emplace_back(l);
    itemsToDrawInSmart.emplace_back(l->gameObject());
  }
  RestoreUnlockedTools(sceneID, unlockedToolsList);
}

void Template40::PlayEndAnimationsAndSounds() {
  // The tools go off first, so they are already disabled when the base class begins the ending.
  DisableTools();
  Template::PlayEndAnimationsAndSounds();
}

void Template40::Update() {
  Template::Update();
  // SceneCompleted can stay true for many frames, so the state test decides whether the ending may
  // start.
  if (state == STAT_ENABLED && SceneCompleted()) PlayEndAnimationsAndSounds();
}

// ---------------------------------------------------------------- Template44

void Template44::ClearLayers() {
  for (const auto& ref : layers)
    if (Template44Layer* l = ref.get()) l->ResetLayer();
}

void Template44::Start() {
  Template::Start();
  layers.clear();
  for (Template44Layer* l : SceneObject::FindObjectsOfType<Template44Layer>()) layers.emplace_back(l);
  btnTakePhoto = SceneObject::Find("btn_take_photo");
  colorSlider = SceneObject::Find("color_slider");
  btnMagic = SceneObject::Find("btn_magic");
  btnClear = SceneObject::Find("btn_clear");
  btnBack = SceneObject::Find("btn_back");
  sliderObj = SceneObject::Find("slider_obj");
  const engine::Ref<Template44> self(this);
  if (SceneObject* o = SceneObject::Find("btn_next")) {
    btnNext = o->GetComponent<PlayObj>();
    if (!o->GetComponent<engine::BoxCollider2D>()) o->AddComponent<engine::BoxCollider2D>();
    if (PlayObj* p = btnNext.get())
      p->onClick = [self] {
        if (self) self->OnNextButtonCLick();
      };
  } else {
    engine::Debug::LogError("Template44: the scene has no \"btn_next\"; it cannot end");
  }
  if (SceneObject* o = btnMagic.get()) o->SetActive(false);
  if (SceneObject* o = btnBack.get()) o->SetActive(false);
  // The slider is hidden through its parent, so whatever else sits under that parent goes with it.
  if (SceneObject* o = sliderObj.get())
    if (engine::Transform* parent = o->transform()->parent()) parent->gameObject()->SetActive(false);
  if (SceneObject* o = btnTakePhoto.get()) o->SetActive(false);
  if (SceneObject* o = btnClear.get()) {
    if (PlayObj* p = o->GetComponent<PlayObj>())
      p->onClick = [self] {
        if (self) self->ClearLayers();
      };
    o->AddComponent<engine::CircleCollider2D>();
  }
  RestoreUnlockedTools(sceneID, unlockedToolsList);
}

void Template44::Update() { Template::Update(); }

}  // namespace game
