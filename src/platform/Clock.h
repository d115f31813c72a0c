#pragma once

#include <memory>

namespace paso {

// Where a frame's real duration comes from: the wall clock in a window, a fixed step when headless.
class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since the previous call (the first call gives the nominal frame).
    virtual double NextFrameSeconds() = 0;
    // The next frame is measured from now: the time a scene took to build belongs to no frame, so
    // the new scene starts with a frame of its own length instead of the whole wait.
    virtual void Restart() {}
    // Real clocks may sleep to hold a frame rate; virtual clocks never wait.
    virtual bool IsVirtual() const = 0;

    static std::unique_ptr<Clock> Real();
    static std::unique_ptr<Clock> Virtual(double frameSeconds = 1.0 / 60.0);
};

}  // namespace paso
