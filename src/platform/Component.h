#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/Object.h"
#include "platform/Routine.h"
#include "platform/RoutineHandle.h"

namespace paso {

class Collider2D;
class Collision2D;
class Engine;
class GameObject;
class RoutineState;
class Time;
class Transform;

// Behaviour attached to a GameObject. The engine calls, with the usual game-engine rules:
// Awake once when the object is first active; OnEnable each time the component becomes active and
// enabled; Start once before its first Update; Update every frame, FixedUpdate every physics step and
// LateUpdate after every frame's updates; OnDisable when it stops being active and enabled; OnDestroy
// when it is removed at the end of the frame in which it was destroyed. Disabling or destroying a
// component stops its routines.
class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    Engine& engine() const;
    const Time& time() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const { return active_; }
    // Unscaled game time at which the component last became active (its object shown, or it enabled).
    double activeSince() const { return activeSince_; }

    template <class T>
    T* GetComponent() const;

    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();
    // Calls the action after `delay` seconds of game time, unless this component is destroyed first.
    void Invoke(float delay, std::function<void()> action);

    // The class name, for the automation port's object listing.
    std::string TypeName() const;
    // The fields that tests and tools may read, as a JSON object.
    virtual std::string Inspect() const { return "{}"; }

    // Physics contacts, dispatched after each physics step to the components of both objects.
    virtual void OnTriggerEnter2D(Collider2D& other) { (void)other; }
    virtual void OnTriggerStay2D(Collider2D& other) { (void)other; }
    virtual void OnTriggerExit2D(Collider2D& other) { (void)other; }
    virtual void OnCollisionEnter2D(const Collision2D& collision) { (void)collision; }
    virtual void OnCollisionStay2D(const Collision2D& collision) { (void)collision; }
    virtual void OnCollisionExit2D(const Collision2D& collision) { (void)collision; }

    // Bits of the contact callbacks above that a component's class overrides: the physics world calls
    // only those, and works out contact points only for pairs that someone hears.
    enum ContactCallback : std::uint8_t {
        kTriggerEnter = 1 << 0,
        kTriggerStay = 1 << 1,
        kTriggerExit = 1 << 2,
        kCollisionEnter = 1 << 3,
        kCollisionStay = 1 << 4,
        kCollisionExit = 1 << 5,
        kAllContactCallbacks = (1 << 6) - 1,
    };
    std::uint8_t contactCallbacks() const { return contactCallbacks_; }
    template <class T>
    static constexpr std::uint8_t ContactCallbacksOf();

    // Bits of the frame calls that a component's class overrides: the engine keeps a list per call and
    // walks only the components that do something in it.
    enum FrameCallback : std::uint8_t {
        kFixedUpdate = 1 << 0,
        kUpdate = 1 << 1,
        kLateUpdate = 1 << 2,
        kAllFrameCallbacks = (1 << 3) - 1,
    };
    std::uint8_t frameCallbacks() const { return frameCallbacks_; }
    template <class T>
    static constexpr std::uint8_t FrameCallbacksOf();

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool paused) { (void)paused; }
    virtual void OnApplicationQuit() {}

private:
    friend class Engine;
    friend class GameObject;
    friend class RoutineScheduler;

    // Brings the component in line with its enabled flag and its object's activity.
    void RefreshActive();

    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool active_ = false;
    bool startQueued_ = false;
    // Set by GameObject::AddComponent from the component's class.
    std::uint8_t contactCallbacks_ = kAllContactCallbacks;
    std::uint8_t frameCallbacks_ = kAllFrameCallbacks;
    double activeSince_ = 0.0;
    std::vector<RoutineState*> routines_;
};

// A callback counts as overridden unless its name, looked up in T, is Component's own. An override
// that T declares protected or private cannot be named here, which counts as overridden too.
template <class T>
constexpr std::uint8_t Component::ContactCallbacksOf() {
    using Trigger = void (Component::*)(Collider2D&);
    using Collision = void (Component::*)(const Collision2D&);
    std::uint8_t bits = 0;
    if (!requires { requires std::is_same_v<decltype(&T::OnTriggerEnter2D), Trigger>; })
        bits |= kTriggerEnter;
    if (!requires { requires std::is_same_v<decltype(&T::OnTriggerStay2D), Trigger>; }) bits |= kTriggerStay;
    if (!requires { requires std::is_same_v<decltype(&T::OnTriggerExit2D), Trigger>; }) bits |= kTriggerExit;
    if (!requires { requires std::is_same_v<decltype(&T::OnCollisionEnter2D), Collision>; })
        bits |= kCollisionEnter;
    if (!requires { requires std::is_same_v<decltype(&T::OnCollisionStay2D), Collision>; })
        bits |= kCollisionStay;
    if (!requires { requires std::is_same_v<decltype(&T::OnCollisionExit2D), Collision>; })
        bits |= kCollisionExit;
    return bits;
}

// The same rule for the frame calls, which Component declares protected: a class that keeps Component's
// own names it as Component's; an override of its own, of any access, cannot be named here.
template <class T>
constexpr std::uint8_t Component::FrameCallbacksOf() {
    using Call = void (Component::*)();
    std::uint8_t bits = 0;
    if (!requires { requires std::is_same_v<decltype(&T::FixedUpdate), Call>; }) bits |= kFixedUpdate;
    if (!requires { requires std::is_same_v<decltype(&T::Update), Call>; }) bits |= kUpdate;
    if (!requires { requires std::is_same_v<decltype(&T::LateUpdate), Call>; }) bits |= kLateUpdate;
    return bits;
}

}  // namespace paso

// Component::GetComponent needs the whole GameObject; it is defined at the end of that header.
#include "platform/GameObject.h"
