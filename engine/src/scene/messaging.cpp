/*
 * Sends a named message with text to the components of a named object. SendMessage only queues the
 * call; the object is looked up when the main thread runs it, so what counts is the state at
 * delivery, not at sending. Each component whose registered type has the message gets it.
 */
#include "engine/scene/messaging.h"

#include <exception>

#include "engine/core/application.h"
#include "engine/core/object.h"
#include "engine/core/tasks.h"
#include "engine/scene/component_registry.h"

namespace engine {

namespace {
void Deliver(const std::string& object_name, const std::string& method, const std::string& text) {
  SceneObject* o = SceneObject::Find(object_name);
  if (!o) {
    Debug::LogWarning("SendMessage " + method + ": no active object named '" + object_name + "'");
    return;
  }
  const ComponentRegistry& reg = ComponentRegistry::Instance();
  // Receivers are gathered before any handler runs, since a handler may add or destroy components
  // while the list is walked. The two vectors run in parallel, index by index.
  std::vector<Ref<Component>> receivers;
  std::vector<const ComponentType*> types;
  for (auto& c : o->components()) {
    if (!c->IsAlive()) continue;
    const ComponentType* t = reg.TypeOf(c.get());
    if (t && t->HasMessage(method)) {
      receivers.emplace_back(c.get());
      types.push_back(t);
    }
  }
  if (receivers.empty()) {
    Debug::LogWarning("SendMessage " + method + ": object '" + object_name +
                      "' has no receiver for it");
    return;
  }
  for (size_t i = 0; i < receivers.size(); ++i) {
    Component* c = receivers[i].get();
    // An earlier handler may have destroyed this one; its Ref then yields null.
    if (!c) continue;
    // Catching per receiver lets the remaining ones still get the message.
    try {
      types[i]->Deliver(c, method, text);
    } catch (const std::exception& e) {
      Debug::LogException("SendMessage " + method + " to '" + object_name + "': " + e.what());
    } catch (...) {
      Debug::LogException("SendMessage " + method + " to '" + object_name + "': unknown exception");
    }
  }
}
}  // namespace

void Messaging::SendMessage(const std::string& object_name, const std::string& method,
                            const std::string& text) {
  MainThread::Post([object_name, method, text] { Deliver(object_name, method, text); });
}

}  // namespace engine
