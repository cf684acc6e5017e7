#pragma once
// The proxy through which the native tools library sends its event messages
// (Java interface "com.wimoworks.tools.vexa.IVexaListener", method
// sendToVexa(String)).
//
// sendToVexa runs on the library's thread and only queues: each message goes
// to the main-thread executor, and `listener` gets it on the main thread in a
// later frame, in the order the library sent them. Messages that arrive before
// the executor exists are kept, in order, and handed to it by
// DeliverEarlyMessages once it exists (the facade calls it every frame); a
// later message never overtakes an earlier one. A message is dropped when the
// proxy has no listener.

#include <functional>
#include <string>

#include "engine/java/java_proxy.h"

namespace WimoWORKS::Tools {

class IVexaListener : public engine::JavaProxy {
 public:
  using Listener = std::function<void(const std::string&)>;

  explicit IVexaListener(Listener listener);

  // Queues one message as sendToVexa does. Any thread.
  void Send(const std::string& data);

  // Hands the kept early messages to the executor once it exists. Main thread.
  static void DeliverEarlyMessages();
  // Messages kept because no executor existed yet. Any thread.
  static size_t EarlyMessageCount();

 private:
  Listener listener;
};

}  // namespace WimoWORKS::Tools
