#pragma once
// Hook for a frame-by-frame clip component: an engine component that also
// implements this interface is driven by "change_frame" and "random_frame".

namespace game {

class IMovieClipImitator {
 public:
  virtual ~IMovieClipImitator() = default;
  virtual int totalFrames() const = 0;
  virtual int currentFrame() const = 0;
  virtual void gotoAndStop(int _frame) = 0;
  virtual void gotoAndPlay(int _frame) = 0;
};

}  // namespace game
