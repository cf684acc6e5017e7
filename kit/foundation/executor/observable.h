#pragma once
// A value that announces its changes. For one thread.
//
// Setting a value equal to the held one (operator==) does nothing; otherwise
// the value is stored and then `OnValueChanged` is raised with it.

#include <utility>

#include "engine/core/event.h"

namespace WimoWORKS::Utils {

template <typename T>
class Observable {
 public:
  engine::Event<const T&> OnValueChanged;

  Observable() = default;
  // Also the conversion from a plain value.
  Observable(T initial) : privateValue(std::move(initial)) {}  // NOLINT

  const T& Value() const { return privateValue; }
  void SetValue(T value) {
    if (value == privateValue) return;
    privateValue = std::move(value);
    OnValueChanged.Invoke(privateValue);
  }

 private:
  T privateValue{};
};

}  // namespace WimoWORKS::Utils
