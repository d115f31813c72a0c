#pragma once

#include <memory>

#include "platform/Object.h"

namespace paso {

// A reference to an object or component that may outlive it: once the target has been
// destroyed the reference reads as empty instead of dangling.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}  // NOLINT: implicit, like a null pointer
    Ref(T* target) {        // NOLINT: implicit from a live pointer
        if (target) {
            lifetime_ = static_cast<const Object*>(target)->Lifetime();
            target_ = target;
        }
    }
    Ref(T& target) : Ref(&target) {}  // NOLINT

    template <class U>
    Ref(const Ref<U>& other) : lifetime_(other.lifetime_), target_(other.target_) {}  // NOLINT

    T* Get() const { return lifetime_ && lifetime_->alive ? target_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }
    void Reset() {
        lifetime_.reset();
        target_ = nullptr;
    }

private:
    template <class U>
    friend class Ref;
    std::shared_ptr<ObjectLifetime> lifetime_;
    T* target_ = nullptr;
};

}  // namespace paso
