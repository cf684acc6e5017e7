#include "game/objects/object_types.h"

#include "game/audio/scriptable_default_sounds.h"
#include "game/common/play_obj_event_names.h"
#include "game/objects/button.h"
#include "game/objects/main_menu_arrow.h"
#include "game/objects/moving_image.h"
#include "game/objects/next_scene_button.h"
#include "game/objects/object_sub_type.h"
#include "game/objects/play_obj.h"

namespace game {

void RegisterGameObjectTypes(engine::ComponentRegistry& r) {
  using A = ObjectAlignment;
  RegisterPlayObjEventNames(r);
  r.RegisterEnum<A>({{"ALIGN_NONE", A::ALIGN_NONE},
                     {"ALIGN_LEFT", A::ALIGN_LEFT},
                     {"ALIGN_RIGHT", A::ALIGN_RIGHT},
                     {"ALIGN_TOP", A::ALIGN_TOP},
                     {"ALIGN_BOTTOM", A::ALIGN_BOTTOM},
                     {"ALIGN_TOP_LEFT", A::ALIGN_TOP_LEFT},
                     {"ALIGN_TOP_RIGHT", A::ALIGN_TOP_RIGHT},
                     {"ALIGN_BOTTOM_LEFT", A::ALIGN_BOTTOM_LEFT},
                     {"ALIGN_BOTTOM_RIGHT", A::ALIGN_BOTTOM_RIGHT},
                     {"SNAP_LEFT", A::SNAP_LEFT},
                     {"SNAP_RIGHT", A::SNAP_RIGHT}});
  using S = PlayObj::ApixSound;
  r.RegisterRecord<S>("ApixSound", engine::FieldTable<S>()
                                       .Field("audioClip", &S::audioClip)
                                       .Field("audioVoulme", &S::audioVoulme)
                                       .Field("soundEndCheck", &S::soundEndCheck));
  using P = PlayObj;
  r.Register<P>("PlayObj",
                engine::FieldTable<P>()
                    .Field("startSound", &P::startSound)
                    .Field("idleSound", &P::idleSound)
                    .Field("clickSound", &P::clickSound)
                    .Field("touchStartSound", &P::touchStartSound)
                    .Field("touchEndSound", &P::touchEndSound)
                    .Field("endSound", &P::endSound)
                    .Field("alignment", &P::alignment)
                    .Field("sceneLink", &P::sceneLink)
                    .Field("shouldDrawIntoSmart", &P::shouldDrawIntoSmart)
                    .Field("drawIntoSmartByID", &P::drawIntoSmartByID)
                    .Field("subtype", &P::subtype)
                    .Field("originalLocalPosition", &P::originalLocalPosition)
                    .Field("gameObjectTitle", &P::gameObjectTitle)
                    .Field("changeFrameOnScene", &P::changeFrameOnScene)
                    .Field("changeFrameIndex", &P::changeFrameIndex)
                    .Field("goToFirstFrameAfterMinutes", &P::goToFirstFrameAfterMinutes)
                    .Field("startClickPos", &P::startClickPos)
                    .Field("startCameraPosX", &P::startCameraPosX)
                    .Field("lockedWithAd", &P::lockedWithAd)
                    .Field("lockedWithCoins", &P::lockedWithCoins)
                    .Field("imgID", &P::imgID)
                    .Field("isGUIElement", &P::isGUIElement)
                    .Field("skeletonAnimationsOnActionList", &P::skeletonAnimationsOnActionList));
  r.Register<Button>("Button", engine::FieldTable<Button>()
                                   .Field("enabledClick", &Button::enabledClick)
                                   .Field("playClickAnimation", &Button::playClickAnimation));
  r.Register<MainMenuArrow>("MainMenuArrow",
                            engine::FieldTable<MainMenuArrow>()
                                .Field("moveSpeed", &MainMenuArrow::moveSpeed)
                                .Field("isBtnExtension", &MainMenuArrow::isBtnExtension));
  r.Register<MovingImage>("MovingImage", engine::FieldTable<MovingImage>()
                                             .Field("angle", &MovingImage::angle)
                                             .Field("speed", &MovingImage::speed)
                                             .Field("offset", &MovingImage::offset));
  r.Register<NextSceneButton>("NextSceneButton");
  r.Register<ObjectSubType>("ObjectSubType");
  r.RegisterAsset<ScriptableDefaultSounds>("ScriptableDefaultSounds",
                                           ScriptableDefaultSounds::Fields());
}

}  // namespace game
