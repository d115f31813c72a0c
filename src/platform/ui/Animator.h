#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/ui/AnimatorController.h"

namespace paso {

// Plays an AnimatorController on its object: each layer is in one state at a time, moves on when a
// transition's conditions hold, applies its state's tracks blended by the layer's weight, and calls
// the operations bound to the state's events as its normalised time passes them.
// Parameter names are the exact strings the screens and templates share ("Hide", "Active"…).
class Animator : public Component {
public:
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const AnimatorController* controller() const { return controller_.get(); }
    // Scales the time of every layer (0 holds the animation).
    float speed = 1.0f;

    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    // Stays set until a transition takes it or it is reset.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);

    std::string GetCurrentStateName(int layer = 0) const;
    bool IsInState(std::string_view state, int layer = 0) const;
    // Time in the current state over its duration (grows past 1 for a looping or finished state).
    float GetNormalizedTime(int layer = 0) const;
    void Play(std::string_view state, int layer = 0);

    int layerCount() const { return static_cast<int>(layers_.size()); }
    int GetLayerIndex(std::string_view name) const;
    float GetLayerWeight(int layer) const;
    void SetLayerWeight(int layer, float weight);

    // Binds an animation-event operation name to a component's action; the binding goes with the
    // owner when it is destroyed. An event with no live binding is logged once.
    void BindEvent(std::string operation, Component& owner, std::function<void()> action);

    std::string Inspect() const override;

protected:
    void Awake() override;
    void Update() override;

private:
    struct LayerState {
        int state = 0;
        float time = 0.0f;
        float weight = 1.0f;
        // Normalised time at the end of the previous update; below 0 right after entering.
        float lastNormalized = -1.0f;
    };
    struct Binding {
        Ref<Component> owner;
        std::function<void()> action;
    };

    void Reset();
    const AnimatorController::Parameter* FindParameter(std::string_view name) const;
    bool Holds(const AnimatorController::Condition& c) const;
    void Enter(int layer, int state);
    void Advance(int layer, float dt);
    void FireEvents(int layer, float from, float to);
    void Evaluate(int layer);
    void Apply(int layer);
    void CallOperation(const std::string& operation);

    std::shared_ptr<const AnimatorController> controller_;
    std::map<std::string, float, std::less<>> values_;
    std::set<std::string, std::less<>> triggers_;
    std::vector<LayerState> layers_;
    std::multimap<std::string, Binding, std::less<>> bindings_;
    std::set<std::string> reportedUnbound_;
};

}  // namespace paso
