#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <cstdint>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/ui/AnimatorController.h"

namespace paso {

class Graphic;
class RectTransform;
class SpriteFrames;
class SpriteRenderer;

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

    // The controller's names resolved to indices once, when it is set, so a frame compares numbers.
    struct ResolvedCondition {
        int parameter = -1;  // -1: no such parameter
        bool trigger = false;
    };
    struct ResolvedTransition {
        bool fromAny = false;
        // The first state of the layer with the transition's name (-1: none), so that states are
        // told apart by name as the authored transitions name them.
        int from = -1;
        int to = -1;
        std::vector<ResolvedCondition> conditions;
    };
    // What a track drives, looked up again only when the scene's structure has changed since.
    struct TrackTarget {
        std::uint64_t version = 0;
        bool known = false;
        GameObject* object = nullptr;
        RectTransform* rect = nullptr;
        Graphic* graphic = nullptr;
        SpriteRenderer* sprite = nullptr;
        SpriteFrames* frames = nullptr;
    };
    struct ResolvedLayer {
        // Per state: the first state of the layer with the same name.
        std::vector<int> nameIds;
        // Per state: the speed parameter's index; kNoSpeedParameter when it has none, -1 when the
        // name is unknown (which holds the state still, as an unset parameter reads 0).
        std::vector<int> speedParameters;
        std::vector<ResolvedTransition> transitions;
        // Per state, per track.
        std::vector<std::vector<TrackTarget>> targets;
    };
    static constexpr int kNoSpeedParameter = -2;

    void Reset();
    int ParameterIndex(std::string_view name) const;
    const AnimatorController::Parameter* FindParameter(std::string_view name) const;
    float ValueAt(int parameter) const { return parameter >= 0 ? values_[parameter] : 0.0f; }
    bool Holds(const AnimatorController::Condition& c, const ResolvedCondition& resolved) const;
    void Enter(int layer, int state);
    void Advance(int layer, float dt);
    void FireEvents(int layer, float from, float to);
    void Evaluate(int layer);
    void Apply(int layer);
    const TrackTarget& TargetOf(TrackTarget& cached, const AnimatorController::Track& track);
    static float Read(const TrackTarget& target, AnimatorController::Property p);
    static void Write(const TrackTarget& target, AnimatorController::Property p, float v);
    void CallOperation(const std::string& operation);

    std::shared_ptr<const AnimatorController> controller_;
    // Per parameter of the controller: the value (0 for triggers) and whether a trigger is set.
    std::vector<float> values_;
    std::vector<char> triggers_;
    std::vector<ResolvedLayer> resolved_;
    std::vector<LayerState> layers_;
    std::multimap<std::string, Binding, std::less<>> bindings_;
    std::set<std::string> reportedUnbound_;
};

}  // namespace paso
