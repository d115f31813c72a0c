#pragma once

#include <mutex>

namespace paso::game {

// The live instance of a component that a plug-in thread may reach, together with the class's
// hand-over lock, held for as long as this view lives. Reads as empty when no instance is live.
template <class T>
class LockedInstance {
public:
    LockedInstance(std::recursive_mutex& mutex, T* const& instance) : lock_(mutex), instance_(instance) {}

    T* operator->() const { return instance_; }
    T& operator*() const { return *instance_; }
    explicit operator bool() const { return instance_ != nullptr; }

private:
    std::unique_lock<std::recursive_mutex> lock_;
    T* instance_;
};

}  // namespace paso::game
