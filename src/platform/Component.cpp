/*
 * Drives a component's life cycle from its enabled flag and its object's activity. RefreshActive
 * compares the wanted state with active_ and makes the Awake, OnEnable and OnDisable calls that
 * bring them in line, while Start is left to the engine's queue. Routines and delayed calls are
 * handed to the engine with this component as their owner.
 */
#include "platform/Component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "platform/Engine.h"
#include "platform/GameObject.h"

namespace paso {

Component::~Component() = default;

Transform& Component::transform() const { return owner_->transform(); }

Engine& Component::engine() const { return owner_->engine(); }

const Time& Component::time() const { return owner_->engine().time(); }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    RefreshActive();
}

void Component::RefreshActive() {
    if (markedForDestroy_ || !owner_) return;
    GameObject& go = *owner_;
    if (go.activeInHierarchy() && !awoken_) {
        // Set before the call, so that an Awake which changes the enabled flag and so re-enters
        // here does not run twice.
        awoken_ = true;
        Awake();
        if (markedForDestroy_) return;
    }
    // Worked out after Awake, which may have disabled the component or hidden its object.
    const bool want = enabled_ && awoken_ && go.activeInHierarchy();
    if (want && !active_) {
        // Set before OnEnable, as StartRoutine refuses a component that is not active.
        active_ = true;
        activeSince_ = engine().time().unscaledTimeAsDouble();
        OnEnable();
        if (!started_) engine().QueueStart(*this);
    } else if (!want && active_) {
        active_ = false;
        StopAllRoutines();
        OnDisable();
    }
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!active_) {
        // Like a hidden object in a game engine: an inactive component cannot start routines.
        return {};
    }
    return engine().routines().Start(this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) { engine().routines().Stop(this, handle); }

void Component::StopAllRoutines() { engine().routines().StopAll(this); }

void Component::Invoke(float delay, std::function<void()> action) {
    engine().AddInvoke(*this, delay, std::move(action));
}

std::string Component::TypeName() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    // __cxa_demangle allocates its result with malloc, hence std::free as the deleter.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    // Keeps what follows the last "::", so "paso::game::Foo" becomes "Foo".
    const size_t colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

}  // namespace paso
