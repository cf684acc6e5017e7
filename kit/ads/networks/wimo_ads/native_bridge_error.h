#pragma once
// A failed call into the own ad network's native library (a missing class or
// method, an exception the library threw), as the bridge reports it to its
// caller.

#include <stdexcept>
#include <string>

#include "engine/java/java_exception.h"

namespace WimoWORKS::Ads {

class NativeBridgeError : public std::runtime_error {
 public:
  NativeBridgeError(const std::string& operation, engine::JavaException exception)
      : std::runtime_error("\"" + operation + "\" failed: " + exception.ToString()),
        exception_(std::move(exception)) {}
  const engine::JavaException& exception() const { return exception_; }

 private:
  engine::JavaException exception_;
};

}  // namespace WimoWORKS::Ads
