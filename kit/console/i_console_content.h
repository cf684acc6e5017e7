#pragma once
// A tab's content that the console sets up as it creates its default tabs
// (tabs of higher modules implement it; the console knows only this).

namespace WimoWORKS {

class IConsoleContent {
 public:
  virtual ~IConsoleContent() = default;
  virtual void Init() = 0;
};

}  // namespace WimoWORKS
