/*
 * Shows the chosen option in a caption and opens a list of options on click. Show builds the list
 * and a full-canvas blocker under the root canvas, and their buttons lead back to Hide and
 * SetValue. Value changes go through Set, which limits the index, refreshes the caption and
 * optionally notifies listeners. Hide destroys both objects.
 */
#include "engine/ui/dropdown.h"

#include <algorithm>

#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace engine {

void Dropdown::Set(int v, bool notify) {
  // Without options the value falls back to 0 and no event is sent, even when notify is true.
  if (options.empty()) {
    value_ = 0;
    RefreshShownValue();
    return;
  }
  // With three options, 7 becomes 2 and -1 becomes 0.
  v = std::clamp(v, 0, int(options.size()) - 1);
  // Choosing the current value again sends no event and leaves the caption as it is.
  if (v == value_) return;
  value_ = v;
  RefreshShownValue();
  if (notify) onValueChanged.Invoke(value_);
}

void Dropdown::SetValue(int v) {
  Set(v, true);
}
void Dropdown::SetValueWithoutNotify(int v) {
  Set(v, false);
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
  for (const auto& t : texts) options.push_back({t, nullptr});
  RefreshShownValue();
}

void Dropdown::ClearOptions() {
  options.clear();
  value_ = 0;
  RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
  if (Text* t = captionText.get())
    t->text = (value_ >= 0 && value_ < int(options.size())) ? options[size_t(value_)].text : "";
}

void Dropdown::OnPointerClick(const PointerEventData&) {
  if (!IsInteractable()) return;
  if (expanded())
    Hide();
  else
    Show();
}

void Dropdown::OnDisable() {
  Selectable::OnDisable();
  // The list and blocker live under the root canvas, not under this object, so they have to be
  // removed explicitly.
  Hide();
}

namespace {
RectTransform* AddRect(SceneObject* o, Vector2 amin, Vector2 amax, Vector2 pivot, Vector2 pos,
                       Vector2 size) {
  auto* rt = o->AddComponent<RectTransform>();
  rt->SetAnchorMin(amin);
  rt->SetAnchorMax(amax);
  rt->SetPivot(pivot);
  rt->SetSizeDelta(size);
  rt->SetAnchoredPosition(pos);
  return rt;
}
}  // namespace

void Dropdown::Show() {
  if (expanded() || !IsInteractable()) return;
  Canvas* root = nullptr;
  // The loop overwrites root each time, so the last canvas in the list is used.
  for (Canvas* c : gameObject()->GetComponentsInParent<Canvas>(true)) root = c;
  RectTransform* self = GetComponent<RectTransform>();
  if (!root || !self || !root->rectTransform()) return;
  Transform* rootT = root->transform();
  // A blocker over the whole canvas closes the list when pressed.
  SceneObject* blocker = SceneObject::Create("Blocker", rootT);
  AddRect(blocker, {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
  blocker->AddComponent<Image>()->color = Color::clear();
  blocker->AddComponent<Button>()->onClick.AddListener([this] { Hide(); });
  blocker_ = blocker;

  Vector3 corners[4];
  self->GetWorldCorners(corners);
  // Corners 0 and 3 are the bottom left and bottom right. Converting them to the root's space
  // gives a width in canvas units, whatever the canvas scale.
  const Vector3 bl = rootT->InverseTransformPoint(corners[0]);
  const Vector3 br = rootT->InverseTransformPoint(corners[3]);
  const float width = br.x - bl.x;
  const float height = itemHeight * float(options.size());
  SceneObject* list = SceneObject::Create("Dropdown List", rootT);
  // The pivot at the top left makes the list hang down from the dropdown's bottom-left corner.
  AddRect(list, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 1}, {bl.x, bl.y}, {width, height});
  list->AddComponent<Image>()->color = listColor;
  list_ = list;
  for (size_t i = 0; i < options.size(); ++i) {
    SceneObject* item = SceneObject::Create("Item " + std::to_string(i) + ": " + options[i].text,
                                            list->transform());
    // Items stretch across the list and stack downwards: with itemHeight 30, item 2 sits at y =
    // -60.
    AddRect(item, {0, 1}, {1, 1}, {0.5f, 1}, {0, -itemHeight * float(i)}, {0, itemHeight});
    auto* bg = item->AddComponent<Image>();
    bg->color = int(i) == value_ ? Color(0.85f, 0.85f, 0.85f, 1) : listColor;
    const int index = int(i);
    item->AddComponent<Button>()->onClick.AddListener([this, index] {
      // Closing comes first, so the list is already dismissed when onValueChanged listeners run.
      Hide();
      SetValue(index);
    });
    SceneObject* label = SceneObject::Create("Item Label", item->transform());
    // The label fills the item but is 20 units narrower, leaving 10 on each side.
    AddRect(label, {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {-20, 0});
    auto* t = label->AddComponent<Text>();
    t->text = options[i].text;
    t->fontSize = itemFontSize;
    t->color = itemTextColor;
    t->alignment = TextAnchor::MiddleLeft;
    // The label ignores the pointer, so clicks on the text reach the item behind it.
    t->raycastTarget = false;
  }
}

void Dropdown::Hide() {
  // Either object may be gone already or never have been created, so Hide can be called at any
  // time.
  if (SceneObject* l = list_.get()) Destroy(l);
  if (SceneObject* b = blocker_.get()) Destroy(b);
  list_.reset();
  blocker_.reset();
}

}  // namespace engine
