#pragma once
// One list of an item menu: the menu's own list or one column. A tap on a
// cell shows or takes off a dress-up item, places a copy of a decorate item
// or opens a column; at scene start it restores saved items. It tints the
// selected cell and shows its arrows only while its content overflows.
// Main thread.

#include <optional>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_rect.h"
#include "game/activities/template45_item.h"

namespace game {

class CategoryController : public engine::Component {
 public:
  // Before the decorate and dress-up template's first frame.
  static constexpr int kExecutionOrder = -20;
  static constexpr float HINT_SPEED = 1100;

  enum class GameState : int32_t {
    POPUP_BUY = 0,
    POPUP_GET_MONEY = 1,
    SHOWING_AD = 2,  // never entered
    ENABLED = 3,
  };

  std::vector<engine::Ref<engine::SceneObject>> myArrows;
  GameState state = GameState::ENABLED;
  int categoryID = 0;
  // The item or column shown by the last tap.
  engine::Ref<engine::SceneObject> currentlyActive;
  engine::Ref<engine::AudioSource> audioSource;
  bool decorateMode = false;

  // The tap on a cell (also the menu's start-up with its first cell).
  void ActivateItem(engine::SceneObject* item, engine::Image* itemBg,
                    std::optional<Template45Item> itemData);
  // Restores one saved item at scene start.
  void ActivateItemsOnStart(engine::SceneObject* item, engine::Image* itemBg,
                            const Template45Item& data, bool dressupMode);
  bool ClickedOnAlreadySelectedItem(engine::SceneObject* item, engine::Image* itemBg,
                                    const std::optional<Template45Item>& itemData);
  static void SetSelectedColor(engine::Image* itemBg, bool selected);
  void CheckToActivateArrows();
  engine::SceneObject* SpawnCloneItem(engine::SceneObject* item,
                                      const std::optional<Template45Item>& itemData, bool isNew);
  engine::Vector3 RandomSpawnPosition(engine::Vector3 p);
  engine::SceneObject* GetCurrentlyActive() const { return currentlyActive.get(); }
  void AssignArrow(engine::SceneObject* arrow);
  // The scroll hint: the list shown at its end, gliding back to its start.
  engine::Routine StartScroll();

  // The list's content fits its scroll area in both directions.
  bool ContentFits() const;

  void Start() override;
  void Update() override;
  const char* TypeName() const override { return "CategoryController"; }

 private:
  void AppendToDrawn(engine::SceneObject* item);
  static void SetWorldZ(engine::SceneObject* item, float z);
  static void PlaceAt(engine::SceneObject* item, engine::Vector3 p);
};

}  // namespace game
