#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace paso {

class Engine;

// The shared control block behind safe references: the target clears it when it dies.
struct ObjectLifetime {
    bool alive = true;
};

// Base of everything the engine owns and hands out references to (objects and components).
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    std::uint64_t InstanceId() const { return instanceId_; }
    const std::shared_ptr<ObjectLifetime>& Lifetime() const { return lifetime_; }
    // True once Destroy has been asked for; the object still exists until the end of the frame.
    bool IsMarkedForDestroy() const { return markedForDestroy_; }

protected:
    friend class Engine;
    bool markedForDestroy_ = false;

private:
    std::uint64_t instanceId_;
    std::shared_ptr<ObjectLifetime> lifetime_;
};

}  // namespace paso
