#pragma once
// Object messages: a text sent to a method of a named scene object, as
// native libraries call back into the game.
//
// SendMessage may be called from any thread. Messages are queued and
// delivered on the main thread at the next drain of the main-thread queue,
// in the order they were sent. The receiver is the active object with that
// name (SceneObject::Find); every component on it whose registered type has
// the method (ComponentType::Message) gets the call. An unknown object or a
// method no component has logs a warning.

#include <string>

namespace engine {

class Messaging {
 public:
  static void SendMessage(const std::string& object_name, const std::string& method,
                          const std::string& text);
};

}  // namespace engine
