#include "game/activity_templates/activity_template_types.h"

#include "game/activities/photo_gallery.h"
#include "game/activity_templates/template34.h"
#include "game/activity_templates/template53.h"
#include "game/templates/template_types.h"

namespace game {

void RegisterGameActivityTemplateTypes(engine::ComponentRegistry& r) {
  RegisterTemplate<Template34>(r, "Template34",
                               engine::FieldTable<Template34>()
                                   .Field("animateOnHold", &Template34::animateOnHold)
                                   .Field("showNextButton", &Template34::showNextButton));
  RegisterTemplate<Template53>(
      r, "Template53",
      engine::FieldTable<Template53>().Field("photoGallery", &Template53::photoGallery));
}

}  // namespace game
