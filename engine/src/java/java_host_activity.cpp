/*
 * Sets up the host activity and its application context as registered classes with one instance
 * each, and reads them back. The activity sits in its class's currentActivity static, and the
 * context hangs on the activity as native state, so both the C++ accessor and the Java method
 * getApplicationContext reach the same context.
 */
#include "engine/java/java_host_activity.h"

#include "java_internal.h"

namespace engine {

JavaObject JavaHostActivity::Current() {
  return JavaRegistry::StaticField(kClassName, "currentActivity").AsObject();
}

JavaObject JavaHostActivity::ApplicationContext() {
  JavaObject activity = Current();
  // The cast is unchecked: the activity's native state must stay a JavaObject, so nothing else may
  // be put there with SetNative.
  auto context = std::static_pointer_cast<JavaObject>(activity.native());
  return context ? *context : JavaObject();
}

void JavaHostActivity::RegisterClass() {
  // Registered raw: this also runs while the registry sets itself up.
  JavaClassDef context_def(kContextClassName);
  auto context_entry = detail::RegisterJavaClassRaw(context_def);
  JavaClassDef def(kClassName);
  def.Method("getApplicationContext", {},
             [](const JavaObject& self, const JavaArgs&) -> JavaResult {
               auto context = std::static_pointer_cast<JavaObject>(self.native());
               return context ? JavaValue(*context) : JavaValue(nullptr);
             });
  auto activity = detail::RegisterJavaClassRaw(def);

  JavaObject activity_obj(detail::NewJavaInstance(activity->def));
  JavaObject context_obj(detail::NewJavaInstance(context_entry->def));
  activity_obj.SetNative(std::make_shared<JavaObject>(context_obj));
  // The class can already be found by other threads at this point, so its statics need the lock.
  std::lock_guard<std::mutex> l(activity->mu);
  activity->statics["currentActivity"] = JavaValue(activity_obj);
}

}  // namespace engine
