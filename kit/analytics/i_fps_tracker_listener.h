#pragma once

// The one frame-rate listener the analytics client supplies.
class IFPSTrackerListener {
 public:
  virtual ~IFPSTrackerListener() = default;
  virtual bool CanSendEvent() = 0;
  virtual void Track(int seconds, int fps_total, int fps_minute) = 0;
};
