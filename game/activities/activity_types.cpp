/*
 * Describes the game's activity components to the engine, so that they can be referred to by text.
 * A registration ties a type name to a C++ class and, for most classes, passes a table that ties
 * field names to member pointers; a few also bind message names to member functions. The texts and
 * the C++ names are separate, so a renamed member needs a new pointer here while its text can
 * stay. One function fills the registry its caller hands in, and the other adds a sorting layer to
 * the engine, so calling one does not do the work of the other.
 */
#include "game/activities/activity_types.h"

#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/render/sorting_layer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/activities/clickable.h"
#include "game/activities/coin_system.h"
#include "game/activities/coin_system_positioner.h"
#include "game/activities/coin_tree_coin.h"
#include "game/activities/draggable.h"
#include "game/activities/draw_layer.h"
#include "game/activities/erase_layer.h"
#include "game/activities/image_file_list.h"
#include "game/activities/lock_object.h"
#include "game/activities/locks_prefabs.h"
#include "game/activities/painting_templates.h"
#include "game/activities/photo_gallery.h"
#include "game/activities/photo_gallery_card.h"
#include "game/activities/photo_remove_btn.h"
#include "game/activities/popup_buy.h"
#include "game/activities/popup_get_coins.h"
#include "game/activities/target.h"
#include "game/activities/template34_layer.h"
#include "game/activities/template34_tool.h"
#include "game/activities/template44_layer.h"
#include "game/activities/template44_tool.h"
#include "game/activities/tool.h"
#include "game/activities/tool_lock.h"
#include "game/activities/tool_sounds_controller.h"
#include "game/activities/video_ads_handler.h"
#include "game/activities/warning_popup.h"
#include "game/templates/template_types.h"

namespace game {

// The short aliases share this one function scope, so a letter can stand for one class only. The
// registry is changed in place and nothing is returned.
void RegisterGameActivityTypes(engine::ComponentRegistry& r) {
  using C = CoinSystem;
  // Field can be called on its own result, so the table is built within the argument and handed
  // over whole. A member added to CoinSystem stays out of the table until a pair for it is added
  // here.
  r.Register<C>("CoinSystem", engine::FieldTable<C>()
                                  .Field("coinPrefab", &C::coinPrefab)
                                  .Field("coinPos", &C::coinPos)
                                  .Field("coinMoveSpeed", &C::coinMoveSpeed)
                                  .Field("currentCoinsText", &C::currentCoinsText)
                                  .Field("addedCoinsText", &C::addedCoinsText));
  using P = PopupGetCoins;
  // Text and pointer are paired by hand. Swapping the pointers of two members of the same type, if
  // btnWatchAd and btnClose are such, would still compile and bind each name to the wrong one.
  r.Register<P>("PopupGetCoins", engine::FieldTable<P>()
                                     .Field("skeletonAnimation", &P::skeletonAnimation)
                                     .Field("animator", &P::animator)
                                     .Field("btnWatchAd", &P::btnWatchAd)
                                     .Field("btnClose", &P::btnClose));
  using B = PopupBuy;
  // Field names belong to their own class: the button that dismisses this popup is "btnCancel",
  // while PopupGetCoins has "btnClose". Neither can be assumed from the other.
  r.Register<B>("PopupBuy", engine::FieldTable<B>()
                                .Field("btnBuy", &B::btnBuy)
                                .Field("btnCancel", &B::btnCancel)
                                .Field("bounds", &B::bounds)
                                .Field("priceText", &B::priceText)
                                .Field("animator", &B::animator));
  r.Register<WarningPopup>("WarningPopup", engine::FieldTable<WarningPopup>()
                                               .Field("text", &WarningPopup::text)
                                               .Field("animator", &WarningPopup::animator));
  // Registered by name alone. A member of this class that has to be reached by text needs a table
  // as second argument, as in the calls around it.
  r.Register<VideoAdsHandler>("VideoAdsHandler");
  using L = ToolLock;
  // The two locks are separate fields, so each is bound on its own.
  r.Register<L>("ToolLock", engine::FieldTable<L>()
                                .Field("coinLock", &L::coinLock)
                                .Field("adLock", &L::adLock)
                                .Field("inactiveAfterUnlock", &L::inactiveAfterUnlock));
  // This one goes in as an asset, not as a component, and the class supplies its own table. Its
  // field names are therefore changed in LocksPrefabs::Fields, not here.
  r.RegisterAsset<LocksPrefabs>("LocksPrefabs", LocksPrefabs::Fields());
  using O = LockObject;
  // Each text is paired with an enumerator and not with a number, so reordering LockType in its
  // header leaves these pairs right. A new lock type needs its own pair here to have a text.
  r.RegisterEnum<O::LockType>({{"NONE", O::LockType::NONE},
                               {"AD", O::LockType::AD},
                               {"COINS", O::LockType::COINS},
                               {"LEVEL", O::LockType::LEVEL}});
  // The table is the same for every lock type: an AD lock and a COINS lock both have the two ids
  // and the two prices. The text "m_lockType" keeps the member's prefix, unlike the other names.
  // TryUnlock and Unlock are bound as two separate messages, so a sender chooses between them by
  // name.
  r.Register<O>("LockObject", engine::FieldTable<O>()
                                  .Field("consumable", &O::consumable)
                                  .Field("m_lockType", &O::m_lockType)
                                  .Field("ad_lock_id", &O::ad_lock_id)
                                  .Field("coin_lock_id", &O::coin_lock_id)
                                  .Field("price_coins", &O::price_coins)
                                  .Field("price_ads", &O::price_ads)
                                  .Field("lock_after_playing", &O::lock_after_playing)
                                  .Field("play_unlock_animation", &O::play_unlock_animation))
      .Message("TryUnlock", &O::TryUnlock)
      .Message("Unlock", &O::Unlock);
  using U = Tool;
  // The link to a layer is called "layerRelation" here, while DrawLayer names its link
  // "toolRelation".
  r.Register<U>("Tool", engine::FieldTable<U>()
                            .Field("toolScale", &U::toolScale)
                            .Field("areaOffset", &U::areaOffset)
                            .Field("drawColor", &U::drawColor)
                            .Field("layerRelation", &U::layerRelation)
                            .Field("disabled", &U::disabled));
  using EL = EraseLayer;
  // Names differ from those of DrawLayer even where they look alike: "useSoundsVolume" here is
  // "useSoundVolume" there, and "eraseTextureSize" is "textureSize". An entry copied from one
  // class to the other needs its names checked. The isDone flag is exposed by name along with the
  // tuning values.
  r.Register<EL>("EraseLayer", engine::FieldTable<EL>()
                                   .Field("useSound", &EL::useSound)
                                   .Field("useSoundsVolume", &EL::useSoundsVolume)
                                   .Field("isDone", &EL::isDone)
                                   .Field("coinValue", &EL::coinValue)
                                   .Field("completionThresh", &EL::completionThresh)
                                   .Field("grayscaleSensitivity", &EL::grayscaleSensitivity)
                                   .Field("maxBlockCount", &EL::maxBlockCount)
                                   .Field("eraseCamera", &EL::eraseCamera)
                                   .Field("completionCamera", &EL::completionCamera)
                                   .Field("prefabDrawRect", &EL::prefabDrawRect)
                                   .Field("prefabDrawCircle", &EL::prefabDrawCircle)
                                   .Field("referenceSprite", &EL::referenceSprite)
                                   .Field("eraseTextureSize", &EL::eraseTextureSize));
  // Erase is a class apart from EraseLayer and has no header of its own in the list above; its
  // declaration arrives through another include. Dropping an include that looks unused can
  // therefore break this call.
  r.Register<Erase>("Erase", engine::FieldTable<Erase>()
                                 .Field("quadPrefab", &Erase::quadPrefab)
                                 .Field("circlePrefab", &Erase::circlePrefab)
                                 .Field("rectPrefab", &Erase::rectPrefab)
                                 .Field("completionCamera", &Erase::completionCamera)
                                 .Field("eraseCamera", &Erase::eraseCamera));
  using DL = DrawLayer;
  // Drawing and erasing have their own circle and rectangle prefabs here, four fields in all,
  // where EraseLayer has one pair. The working camera is plainly "cam", but the completion camera
  // has its full name.
  r.Register<DL>("DrawLayer", engine::FieldTable<DL>()
                                  .Field("toolRelation", &DL::toolRelation)
                                  .Field("shouldCheckIfDone", &DL::shouldCheckIfDone)
                                  .Field("useSound", &DL::useSound)
                                  .Field("useSoundVolume", &DL::useSoundVolume)
                                  .Field("isDone", &DL::isDone)
                                  .Field("grayscaleSensitivity", &DL::grayscaleSensitivity)
                                  .Field("completionThresh", &DL::completionThresh)
                                  .Field("prefabDrawCircle", &DL::prefabDrawCircle)
                                  .Field("prefabDrawRect", &DL::prefabDrawRect)
                                  .Field("prefabEraseCircle", &DL::prefabEraseCircle)
                                  .Field("prefabEraseRect", &DL::prefabEraseRect)
                                  .Field("referenceSprite", &DL::referenceSprite)
                                  .Field("cam", &DL::cam)
                                  .Field("completionCamera", &DL::completionCamera)
                                  .Field("blocksResolution", &DL::blocksResolution)
                                  .Field("coinValue", &DL::coinValue)
                                  .Field("textureSize", &DL::textureSize));
  using DR = Draw;
  // As with Erase, the declaration comes in through another header. The shape prefabs carry a
  // "draw" or "erase" prefix because both kinds are present; in Erase the same shapes are just
  // "circlePrefab" and "rectPrefab".
  r.Register<DR>("Draw", engine::FieldTable<DR>()
                             .Field("quadPrefab", &DR::quadPrefab)
                             .Field("drawCirclePrefab", &DR::drawCirclePrefab)
                             .Field("drawRectPrefab", &DR::drawRectPrefab)
                             .Field("eraseCirclePrefab", &DR::eraseCirclePrefab)
                             .Field("eraseRectPrefab", &DR::eraseRectPrefab)
                             .Field("eraseCamera", &DR::eraseCamera)
                             .Field("completionCamera", &DR::completionCamera));
  // Templates go through a shared helper instead of Register, and no field table is passed at this
  // point. The class and the text are given separately, so both must be changed when a line is
  // copied for another template.
  RegisterTemplate<Template40>(r, "Template40");
  RegisterTemplate<Template44>(r, "Template44");
  using CL = Template44Layer;
  // Opacity has two separate fields, "solidBrushOpacity" and "brushOpacity", so setting one leaves
  // the other as it was.
  r.Register<CL>("Template44Layer", engine::FieldTable<CL>()
                                        .Field("hardEdges", &CL::hardEdges)
                                        .Field("isMagic", &CL::isMagic)
                                        .Field("solidBrushOpacity", &CL::solidBrushOpacity)
                                        .Field("coinsValue", &CL::coinsValue)
                                        .Field("brushOpacity", &CL::brushOpacity)
                                        .Field("brushWidth", &CL::brushWidth));
  using CT = Template44Tool;
  // The colour fields are "toolColor" and "magicColor", not the "drawColor" of Tool, and the area
  // is described by "drawArea" and "areaScale" instead of an offset.
  r.Register<CT>("Template44Tool", engine::FieldTable<CT>()
                                       .Field("toolColor", &CT::toolColor)
                                       .Field("magicColor", &CT::magicColor)
                                       .Field("drawArea", &CT::drawArea)
                                       .Field("areaScale", &CT::areaScale)
                                       .Field("canFollowMouse", &CT::canFollowMouse));
  using TS = ToolSoundsController;
  // Message is called on what Register returns, which ties both handlers to this component. Ending
  // the statement after the table would leave them unbound. Each message text equals the name of
  // its member function.
  r.Register<TS>("ToolSoundsController", engine::FieldTable<TS>()
                                             .Field("clickSound", &TS::clickSound)
                                             .Field("clickSoundVolume", &TS::clickSoundVolume)
                                             .Field("useSound", &TS::useSound)
                                             .Field("useSoundVolume", &TS::useSoundVolume)
                                             .Field("audioSource", &TS::audioSource))
      .Message("StopUseSound", &TS::StopUseSound)
      .Message("PlayUseSound", &TS::PlayUseSound);
  using K = Clickable;
  // Reward fields are spelled "coinsValue" here and in several classes below, but "coinValue" in
  // EraseLayer and DrawLayer.
  r.Register<K>("Clickable", engine::FieldTable<K>()
                                 .Field("correctSound", &K::correctSound)
                                 .Field("correctSoundVolume", &K::correctSoundVolume)
                                 .Field("correctSoundEndCheck", &K::correctSoundEndCheck)
                                 .Field("coinsValue", &K::coinsValue)
                                 .Field("expValue", &K::expValue));
  using T = CoinTreeCoin;
  // The reward is "coinsToAdd" in this class, so code or data that looks for "coinsValue" will not
  // find it.
  r.Register<T>("CoinTreeCoin", engine::FieldTable<T>()
                                    .Field("waitToComplete", &T::waitToComplete)
                                    .Field("coinsToAdd", &T::coinsToAdd)
                                    .Field("clickSound", &T::clickSound)
                                    .Field("clickSoundVolume", &T::clickSoundVolume)
                                    .Field("progressbarSprite", &T::progressbarSprite));
  // The class is written out because C already stands for CoinSystem in this scope.
  r.Register<CoinSystemPositioner>(
      "CoinSystemPositioner", engine::FieldTable<CoinSystemPositioner>().Field(
                                  "setToCenterOnStart", &CoinSystemPositioner::setToCenterOnStart));
  using D = Draggable;
  // The text "unsnapableObject" is spelled exactly like the member. Correcting the spelling in the
  // text alone would change the name by which the field is known.
  r.Register<D>("Draggable", engine::FieldTable<D>()
                                 .Field("alwaysGoToCorrect", &D::alwaysGoToCorrect)
                                 .Field("transformScaleAndRotationOnPickUp",
                                        &D::transformScaleAndRotationOnPickUp)
                                 .Field("unsnapableObject", &D::unsnapableObject)
                                 .Field("snapWhileMovingOver", &D::snapWhileMovingOver)
                                 .Field("coinsValue", &D::coinsValue));
  using SL = Template34Layer;
  // Two sounds are bound, "correctSound" and "eraseSound", with no volume field beside either.
  r.Register<SL>("Template34Layer", engine::FieldTable<SL>()
                                        .Field("textureSize", &SL::textureSize)
                                        .Field("correctSound", &SL::correctSound)
                                        .Field("eraseSound", &SL::eraseSound)
                                        .Field("coinsValue", &SL::coinsValue)
                                        .Field("animateOnHold", &SL::animateOnHold));
  using ST = Template34Tool;
  // Only the click sound has a volume field; "holdSound" has none in this table.
  r.Register<ST>("Template34Tool", engine::FieldTable<ST>()
                                       .Field("areaOffset", &ST::areaOffset)
                                       .Field("clickSound", &ST::clickSound)
                                       .Field("clickSoundVolume", &ST::clickSoundVolume)
                                       .Field("holdSound", &ST::holdSound)
                                       .Field("audioSource", &ST::audioSource));
  using G = PhotoGallery;
  // The list belongs to the enum named in the angle brackets, so ENABLED and SHARING can appear
  // again in the card's list below without the two being mixed up.
  r.RegisterEnum<G::PhotoGalleryState>({{"DISABLED", G::PhotoGalleryState::DISABLED},
                                        {"ENABLED", G::PhotoGalleryState::ENABLED},
                                        {"DELETING", G::PhotoGalleryState::DELETING},
                                        {"SHARING", G::PhotoGalleryState::SHARING},
                                        {"BOUNCING", G::PhotoGalleryState::BOUNCING}});
  // The message "TakePhoto" is bound to TakePhotoMessage, the one handler in this function whose
  // text differs from its C++ name. Searching the sources for the text alone will not lead to the
  // function that runs.
  r.Register<G>("PhotoGallery", engine::FieldTable<G>()
                                    .Field("colors", &G::colors)
                                    .Field("scrollView", &G::scrollView)
                                    .Field("cont", &G::cont)
                                    .Field("bgMask", &G::bgMask)
                                    .Field("photoCardObj", &G::photoCardObj)
                                    .Field("spacingBetweenPhotos", &G::spacingBetweenPhotos))
      .Message("ShowAllPhotos", &G::ShowAllPhotos)
      .Message("TakePhoto", &G::TakePhotoMessage);
  using GC = PhotoGalleryCard;
  // DELETE in capitals is an ordinary name in C++, since keywords are case-sensitive. REMOVE and
  // DELETE are two different states and need their own pairs.
  r.RegisterEnum<GC::PhotoState>({{"ENABLED", GC::PhotoState::ENABLED},
                                  {"MOVE", GC::PhotoState::MOVE},
                                  {"REMOVE", GC::PhotoState::REMOVE},
                                  {"DELETE", GC::PhotoState::DELETE},
                                  {"SHARING", GC::PhotoState::SHARING},
                                  {"LOADING", GC::PhotoState::LOADING}});
  // The messages "Remove" and "Load" name member functions and are not the states REMOVE and
  // LOADING registered above. Adding an overload of either function could make its address
  // ambiguous here and stop the build.
  r.Register<GC>("PhotoGalleryCard", engine::FieldTable<GC>()
                                         .Field("mc_photo", &GC::mc_photo)
                                         .Field("btnDelete", &GC::btnDelete)
                                         .Field("btnShare", &GC::btnShare)
                                         .Field("flashlights", &GC::flashlights)
                                         .Field("image", &GC::image)
                                         .Field("rectTransform", &GC::rectTransform)
                                         .Field("fileName", &GC::fileName))
      .Message("Remove", &GC::Remove)
      .Message("Load", &GC::Load);
  r.Register<PhotoRemoveBtn>("PhotoRemoveBtn", engine::FieldTable<PhotoRemoveBtn>().Field(
                                                   "photoCard", &PhotoRemoveBtn::photoCard));
  // Like VideoAdsHandler, this class is known by name only, with no fields in a table.
  r.Register<ImageFileList>("ImageFileList");
  // Written out in full because T is already the alias of CoinTreeCoin; using T here would
  // register the wrong class under this name.
  r.Register<Target>("Target",
                     engine::FieldTable<Target>().Field("targetAcceptsMultipleObjects",
                                                        &Target::targetAcceptsMultipleObjects));
}

// Takes no registry because the layer goes into state held by engine::SortingLayer. Registering
// the types does not add it, so the caller has to run this as well.
void AddGameSortingLayers() {
  // The layer is known by this exact text, so a lookup by name has to use the same capitals.
  engine::SortingLayer::Add("UI");
}

}  // namespace game
