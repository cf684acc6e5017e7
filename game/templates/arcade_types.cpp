/*
 * Fills the component registry with the types of three arcade scenes, so that authored data can be
 * matched to C++ members by text. Each entry joins a type name to a field table, and each table
 * row joins a key to a pointer to member. Templates go through RegisterTemplate, figures and road
 * objects straight to Register. One call of RegisterArcadeTypes does all the work, and the code
 * keeps no state of its own.
 */
#include "game/templates/arcade_types.h"

#include "game/activities/template26_player.h"
#include "game/activities/template26_road_object.h"
#include "game/activities/template37_road_object.h"
#include "game/activities/template50_player.h"
#include "game/activities/template50_road_object.h"
#include "game/templates/template26.h"
#include "game/templates/template37.h"
#include "game/templates/template50.h"
#include "game/templates/template_types.h"

namespace game {

// The quoted names are the link to authored scenes. A C++ member can be renamed freely while its
// key stays the same, but a changed key no longer matches the values stored under the old one.
void RegisterArcadeTypes(engine::ComponentRegistry& r) {
  // The table holds members named through the derived class. Base members that Template's own code
  // reads, such as sceneID, soundtrack and goToScene, are not among them.
  RegisterTemplate<Template26>(r, "Template26",
                               engine::FieldTable<Template26>()
                                   .Field("gameTime", &Template26::gameTime)
                                   .Field("addInterval", &Template26::addInterval)
                                   .Field("roadObjTime", &Template26::roadObjTime)
                                   .Field("roadObjectsData", &Template26::roadObjectsData));
  // Differs from the other two templates in its keys: showNextButton is offered here, and
  // roadObjTime is not.
  RegisterTemplate<Template37>(r, "Template37",
                               engine::FieldTable<Template37>()
                                   .Field("showNextButton", &Template37::showNextButton)
                                   .Field("gameTime", &Template37::gameTime)
                                   .Field("spawnInterval", &Template37::spawnInterval)
                                   .Field("roadObjectsData", &Template37::roadObjectsData));
  // The one template of the three with a lives key; its other four keys are gameTime,
  // spawnInterval, roadObjTime and roadObjectsData. Template26 calls its interval addInterval, so
  // the two are not interchangeable in authored data.
  RegisterTemplate<Template50>(r, "Template50",
                               engine::FieldTable<Template50>()
                                   .Field("gameTime", &Template50::gameTime)
                                   .Field("spawnInterval", &Template50::spawnInterval)
                                   .Field("roadObjTime", &Template50::roadObjTime)
                                   .Field("roadObjectsData", &Template50::roadObjectsData)
                                   .Field("lives", &Template50::lives));

  using P26 = Template26Player;
  r.Register<P26>("Template26Player", engine::FieldTable<P26>()
                                          .Field("jumpSpeed", &P26::jumpSpeed)
                                          .Field("jumpSound", &P26::jumpSound)
                                          .Field("continuousControl", &P26::continuousControl)
                                          .Field("groundEnabled", &P26::groundEnabled)
                                          .Field("enableRotation", &P26::enableRotation)
                                          .Field("gravity", &P26::gravity)
                                          .Field("maxSpeedY", &P26::maxSpeedY)
                                          .Field("playerAngle", &P26::playerAngle));
  using R26 = Template26RoadObject;
  // angle, speed, coinsValue and correctObject are shared by all three road object types, yet each
  // type needs its own table because a field is bound through that type's member pointers.
  r.Register<R26>("Template26RoadObject", engine::FieldTable<R26>()
                                              .Field("angle", &R26::angle)
                                              .Field("speed", &R26::speed)
                                              .Field("coinsValue", &R26::coinsValue)
                                              .Field("correctObject", &R26::correctObject)
                                              .Field("hitSound", &R26::hitSound));
  using R37 = Template37RoadObject;
  // Uses correctSound with a volume and an end check where the other road objects have hitSound,
  // and adds expValue.
  r.Register<R37>("Template37RoadObject",
                  engine::FieldTable<R37>()
                      .Field("correctSound", &R37::correctSound)
                      .Field("correctSoundVolume", &R37::correctSoundVolume)
                      .Field("correctSoundEndCheck", &R37::correctSoundEndCheck)
                      .Field("coinsValue", &R37::coinsValue)
                      .Field("expValue", &R37::expValue)
                      .Field("angle", &R37::angle)
                      .Field("speed", &R37::speed)
                      .Field("correctObject", &R37::correctObject));
  using P50 = Template50Player;
  // The speed key is movementSpeed here, not speed as on the road objects.
  r.Register<P50>("Template50Player", engine::FieldTable<P50>()
                                          .Field("movementSpeed", &P50::movementSpeed)
                                          .Field("touchAndHoldControl", &P50::touchAndHoldControl)
                                          .Field("mainPlayer", &P50::mainPlayer));
  using R50 = Template50RoadObject;
  // Has the same five keys as Template26RoadObject, but stays a separate entry since the type name
  // selects the class.
  r.Register<R50>("Template50RoadObject", engine::FieldTable<R50>()
                                              .Field("coinsValue", &R50::coinsValue)
                                              .Field("angle", &R50::angle)
                                              .Field("speed", &R50::speed)
                                              .Field("correctObject", &R50::correctObject)
                                              .Field("hitSound", &R50::hitSound));
}

}  // namespace game
