/*
 * Enters the activity templates and two helper components in the engine's registry, each under a
 * string name. Field tables and messages tie further strings to members, so these can be reached
 * by name.
 */
#include "game/activity_templates/activity_template_types.h"

#include "game/activities/photo_gallery.h"
#include "game/activity_templates/template20.h"
#include "game/activity_templates/template21.h"
#include "game/activity_templates/template23.h"
#include "game/activity_templates/template34.h"
#include "game/activity_templates/template49.h"
#include "game/activity_templates/template53.h"
#include "game/templates/template_types.h"

namespace game {

void RegisterGameActivityTemplateTypes(engine::ComponentRegistry& r) {
  // The strings are separate from the C++ names: renaming a member leaves its string as it was,
  // while changing a string changes the name by which it is looked up.
  RegisterTemplate<Template20>(
      r, "Template20",
      engine::FieldTable<Template20>().Field("showNextButton", &Template20::showNextButton));
  r.Register<Template20Tool>("Template20Tool");
  // The message "AddAutoEndTimer" calls AddAutoEndTimerText; the two names differ, so a search for
  // the message's exact name does not lead to a method of that name.
  RegisterTemplate<Template21>(r, "Template21")
      .Message("AddAutoEndTimer", &Template21::AddAutoEndTimerText);
  RegisterTemplate<Template23>(r, "Template23");
  RegisterTemplate<Template49>(r, "Template49");
  RegisterTemplate<Template51>(r, "Template51");
  using H = Template49ProgressBarHolder;
  // The holder is registered directly, as Template20Tool is, and not through RegisterTemplate.
  r.Register<H>("Template49ProgressBarHolder",
                engine::FieldTable<H>().Field("progressBarPrefab", &H::progressBarPrefab))
      .Message("initialise", &H::initialise);
  RegisterTemplate<Template34>(r, "Template34",
                               engine::FieldTable<Template34>()
                                   .Field("animateOnHold", &Template34::animateOnHold)
                                   .Field("showNextButton", &Template34::showNextButton));
  RegisterTemplate<Template53>(
      r, "Template53",
      engine::FieldTable<Template53>().Field("photoGallery", &Template53::photoGallery));
}

}  // namespace game
