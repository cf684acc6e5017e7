/*
 * Offers build details, a performance pop-up, button markers and a game speed control. Awake wires
 * the layout's buttons into authored_ until OnDestroy, while OnEnable wires the pop-up switch into
 * shown_ and the speed field separately until OnDisable. The pop-up's saved switch and its
 * visibility are separate: OnClick changes both, whereas the console command and the hide button
 * change visibility alone. Typed speeds and button steps both pass through ClampSpeed before they
 * reach the engine's time scale, and the field then shows the scale read back.
 */
#include "kit/console/tabs/content_general.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "engine/core/routine.h"
#include "engine/core/time.h"
#include "engine/scene/instantiate.h"
#include "engine/ui/clipboard.h"
#include "kit/console/debug_console.h"
#include "kit/console/input.h"
#include "kit/foundation/culture_info.h"
#include "kit/foundation/entry/wimo_works.h"
#include "kit/foundation/generator_constants.h"
#include "kit/foundation/saved_data/saved_data.h"
#include "kit/foundation/wimo_logger.h"

namespace WimoWORKS {

namespace {

// Swaps the first dot for the culture's separator, so with a comma "0.25" becomes "0,25".
// ChangeGameSpeed parses with the same culture and can read the result back.
std::string WithCultureSeparator(std::string text) {
  const std::string& sep = CultureInfo::CurrentCulture().decimal_separator;
  const size_t dot = text.find('.');
  if (dot != std::string::npos && !sep.empty() && sep != ".") text.replace(dot, 1, sep);
  return text;
}

// The shortest text that reads back as the same float ("5", "0.25").
std::string FormatDefault(float value) {
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, value);
  return WithCultureSeparator(std::string(buf, r.ptr));
}

std::string FormatF2(float value) {
  // Even the largest float fits: sign, 39 digits, point, two decimals and the terminator make 44
  // characters.
  char buf[48];
  std::snprintf(buf, sizeof buf, "%.2f", double(value));
  return WithCultureSeparator(buf);
}

// Limits to 0.25 through 5: 0.1 becomes 0.25 and 9 becomes 5. fmax prefers the number over a NaN,
// so a NaN would come out as 0.25.
float ClampSpeed(float v) {
  return std::fmin(std::fmax(v, ContentGeneral::MIN_GAME_SPEED), ContentGeneral::MAX_GAME_SPEED);
}

// The label is taken by value so that the coroutine owns its reference across the wait, and it is
// tested afterwards because the label may have gone in those three seconds.
engine::Routine ResetCopyLabel(engine::Ref<engine::Text> label) {
  co_await engine::Seconds(ContentGeneral::COPY_LABEL_SECONDS);
  if (label) label->text = "Copy Info";
}

}  // namespace

bool ContentGeneral::PopUpEnabled() {
  return SavedData::GetInt(SAVED_DATA_KEY, 0) == 1;
}

void ContentGeneral::SetPopUpEnabled(bool value) {
  SavedData::SetInt(SAVED_DATA_KEY, value ? 1 : 0);
}

std::string ContentGeneral::BuildInfo() {
  std::string s = "Build Generator: '";
  s += GeneratorConstants::GENERATOR_NAME;
  s += "'\nBranch: '";
  s += GeneratorConstants::BRANCH_NAME;
  s += "'\nCommit id: '";
  s += GeneratorConstants::COMMIT_ID;
  s += "'";
  return s;
}

void ContentGeneral::WireButton(const engine::Ref<engine::Button>& button, std::function<void()> fn,
                                std::vector<Wire>& into) {
  // A button missing from the layout is skipped. For the others the handle is kept with the
  // button, since Unwire needs both to remove the listener.
  if (engine::Button* b = button.get())
    into.push_back({button, b->onClick.AddListener(std::move(fn))});
}

void ContentGeneral::Unwire(std::vector<Wire>& wires) {
  for (Wire& w : wires)
    if (engine::Button* b = w.button.get()) b->onClick.RemoveListener(w.handle);
  wires.clear();
}

void ContentGeneral::Awake() {
  if (gameSpeedInput)
    gameSpeedInput->SetTextWithoutNotify(FormatDefault(engine::Time::timeScale()));
  WireButton(
      copyInfoButton, [this] { CopyInfo(); }, authored_);
  WireButton(
      disablePopUpButton, [this] { DisablePopUp(); }, authored_);
  WireButton(
      showHitboxesButton, [this] { TryShowAllButtonsClickArea(); }, authored_);
  WireButton(
      removeHitboxesButton, [this] { RemoveAllHitboxes(); }, authored_);
  WireButton(
      increaseSpeedButton, [this] { IncreaseGameSpeed(gameSpeedStep); }, authored_);
  // The step is negated here because DecreaseGameSpeed adds what it is given, just as
  // IncreaseGameSpeed does. A step of 0.25 takes a speed of 1 to 0.75.
  WireButton(
      decreaseSpeedButton, [this] { DecreaseGameSpeed(-gameSpeedStep); }, authored_);
}

void ContentGeneral::OnDestroy() {
  Unwire(shown_);
  Unwire(authored_);
}

void ContentGeneral::Init() {
  if (PopUpEnabled()) EnablePopUp();
  LabelSwitch();
  // The command holds a Ref because the console may keep it longer than the tab lives; after that
  // it does nothing.
  engine::Ref<ContentGeneral> self = this;
  DebugConsole::AddCommand(
      COMMAND, "Enables performance graph",
      [self](const std::string& text) {
        if (ContentGeneral* c = self.get()) c->EnablePopUp(text);
      },
      true);
}

void ContentGeneral::LabelSwitch() {
  // The label names what the next click will do, not the present state: a saved "on" shows
  // "Disable Pop Up".
  if (performanceMonitorEnableButtonText)
    performanceMonitorEnableButtonText->text = PopUpEnabled() ? TEXT_ENABLED : TEXT_DISABLED;
}

// Creates the pop-up on first use and afterwards shows the same object again. The command's text
// is ignored, and the saved switch is not touched.
void ContentGeneral::EnablePopUp(const std::string&) {
  if (!popUp) {
    if (!performancePopUp) {
      Logging::WimoLogger::LogError("ContentGeneral: no performance pop-up template is set");
      return;
    }
    // Beside the console's text field, so it stays when the console closes.
    engine::Transform* parent = nullptr;
    if (DebugConsole* c = DebugConsole::instance.get())
      if (Input* input = c->input.get()) parent = input->transform()->parent();
    // Without a console or its input field, the top of this tab's own hierarchy serves as the
    // parent.
    if (!parent) parent = transform()->root();
    popUp = engine::Instantiate(*performancePopUp, parent);
  }
  if (popUp) popUp->SetActive(true);
}

// Hides the pop-up but keeps the object for EnablePopUp to reuse. The saved switch stays as it is,
// so if it is on, the next Init shows the pop-up again.
void ContentGeneral::DisablePopUp() {
  if (popUp) popUp->SetActive(false);
}

void ContentGeneral::OnClick() {
  // The saved switch decides the direction, not whether the pop-up is visible at the moment.
  if (PopUpEnabled()) {
    DisablePopUp();
    SetPopUpEnabled(false);
  } else {
    EnablePopUp();
    SetPopUpEnabled(true);
  }
  LabelSwitch();
}

void ContentGeneral::UpdateText() {
  if (buildInfoText) buildInfoText->text = BuildInfo();
}

void ContentGeneral::CopyInfo() {
  if (copyInfoText) copyInfoText->text = "Copied!";
  engine::Clipboard::SetText(BuildInfo());
  StartRoutine(ResetCopyLabel(copyInfoText));
}

void ContentGeneral::RemoveAllHitboxes() {
  for (auto it = hitboxes.rbegin(); it != hitboxes.rend(); ++it)
    if (engine::SceneObject* o = it->get()) engine::Destroy(o);
  hitboxes.clear();
}

void ContentGeneral::TryShowAllButtonsClickArea() {
  // Old markers go first, so a second press replaces them instead of stacking another set on the
  // same buttons.
  RemoveAllHitboxes();
  if (!hitbox) {
    Logging::WimoLogger::LogError("ContentGeneral: no hit-box template is set");
    return;
  }
  for (engine::Button* b : engine::SceneObject::FindObjectsOfType<engine::Button>()) {
    if (!b->gameObject()->activeInHierarchy()) continue;
    // The kit's and the console's own buttons are left out.
    if (b->GetComponentInParent<::WimoWORKS::WimoWORKS>(true)) continue;
    if (b->GetComponentInParent<DebugConsole>(true)) continue;
    // Each marker is a child of its button, so the list holds references that can empty when a
    // button is destroyed. RemoveAllHitboxes tests for that.
    if (engine::SceneObject* marker = engine::Instantiate(*hitbox, b->transform()))
      hitboxes.emplace_back(marker);
  }
}

void ContentGeneral::ChangeGameSpeed(const std::string& text) {
  if (text.empty()) return;
  float value = 0;
  if (!CultureInfo::CurrentCulture().TryParseFloat(text, NumberStyles::FloatWithThousands, &value,
                                                   nullptr))
    return;
  // A NaN must be stopped here, or ClampSpeed would turn it into the minimum speed.
  if (std::isnan(value)) return;
  engine::Time::SetTimeScale(ClampSpeed(value));
  // The field is rewritten with the speed in force, so typing 9 shows 5. Writing without
  // notification keeps this from raising the field's own events.
  if (gameSpeedInput)
    gameSpeedInput->SetTextWithoutNotify(FormatDefault(engine::Time::timeScale()));
}

void ContentGeneral::UpdateGameSpeed(float step) {
  // The step is added before clamping: 4.9 plus 0.25 gives 5.15, which is held at 5 and shown as
  // "5.00".
  engine::Time::SetTimeScale(ClampSpeed(engine::Time::timeScale() + step));
  if (gameSpeedInput) gameSpeedInput->SetTextWithoutNotify(FormatF2(engine::Time::timeScale()));
}

void ContentGeneral::OnEnable() {
  WireButton(
      performanceMonitorEnableButton, [this] { OnClick(); }, shown_);
  LabelSwitch();
  UpdateText();
  if (engine::InputField* f = gameSpeedInput.get()) {
    // The field is remembered together with its handle, so OnDisable removes the listener from the
    // field that got it, even if gameSpeedInput is set to another one meanwhile.
    speed_field_ = f;
    speed_handle_ = f->onEndEdit.AddListener([this](const std::string& t) { ChangeGameSpeed(t); });
  }
}

void ContentGeneral::OnDisable() {
  Unwire(shown_);
  if (engine::InputField* f = speed_field_.get()) f->onEndEdit.RemoveListener(speed_handle_);
  speed_field_.reset();
}

}  // namespace WimoWORKS
