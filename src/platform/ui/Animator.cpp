/*
 * Runs layered state machines that animate the properties of an object and its children. Reset
 * turns the controller's names into indices, and the parameter setters then fill values_ and
 * triggers_. Each Update takes the layers in order: Advance moves the state's time on and fires
 * the events it passed, Evaluate takes at most one transition, and Apply samples the tracks and
 * writes them to their targets. Event operations run in the middle of this and may change the
 * state or the controller, so the code checks its layer again after them.
 */
#include "platform/ui/Animator.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SpriteFrames.h"
#include "platform/ui/SpriteRenderer.h"

namespace paso {

namespace {

using Property = AnimatorController::Property;

// Value of a track at time t, with keys in ascending time order. Before the first key and after
// the last, the end values hold. In between it is linear, or the earlier key's value when step is
// set: with keys (0 s, 10) and (2 s, 20), t = 0.5 gives 10 + 10 · 0.5 / 2 = 12.5, or 10 when
// stepped. Two keys at one time make a jump: after that time the later one counts.
float Sample(const std::vector<AnimatorController::Keyframe>& keys, float t, bool step) {
    if (keys.empty()) return 0.0f;
    if (t <= keys.front().time) return keys.front().value;
    for (std::size_t i = 1; i < keys.size(); ++i) {
        const auto& a = keys[i - 1];
        const auto& b = keys[i];
        if (t < b.time) {
            if (step || b.time <= a.time) return a.value;
            return a.value + (b.value - a.value) * (t - a.time) / (b.time - a.time);
        }
    }
    return keys.back().value;
}

}  // namespace

// Current value of one property, which Apply uses as the base of its blend. target.object must not
// be null; Apply skips tracks without one.
float Animator::Read(const TrackTarget& target, Property p) {
    Transform& t = target.object->transform();
    switch (p) {
        case Property::PositionX:
        case Property::PositionY: {
            // An object with a RectTransform is placed by its anchored position, so that is read
            // in place of the local position. Write makes the same choice.
            const Vector2 v = target.rect ? target.rect->anchoredPosition() : t.localPosition().xy();
            return p == Property::PositionX ? v.x : v.y;
        }
        case Property::ScaleX:
            return t.localScale().x;
        case Property::ScaleY:
            return t.localScale().y;
        case Property::Rotation:
            return t.localRotation();
        case Property::ColorR:
        case Property::ColorG:
        case Property::ColorB:
        case Property::Alpha: {
            // Without a graphic or sprite the default colour is read, and Write then drops the
            // result.
            Color c;
            if (const Graphic* g = target.graphic) {
                c = g->color;
            } else if (const SpriteRenderer* s = target.sprite) {
                c = s->color;
            }
            return p == Property::ColorR   ? c.r
                   : p == Property::ColorG ? c.g
                   : p == Property::ColorB ? c.b
                                           : c.a;
        }
        case Property::SpriteFrame: {
            const SpriteFrames* f = target.frames;
            return f ? static_cast<float>(f->frame()) : 0.0f;
        }
    }
    return 0.0f;
}

// Counterpart of Read. Positions, scales and colours are changed one component at a time, so a
// track for x leaves y as it was.
void Animator::Write(const TrackTarget& target, Property p, float v) {
    Transform& t = target.object->transform();
    switch (p) {
        case Property::PositionX:
        case Property::PositionY: {
            if (RectTransform* rt = target.rect) {
                Vector2 a = rt->anchoredPosition();
                (p == Property::PositionX ? a.x : a.y) = v;
                rt->SetAnchoredPosition(a);
            } else {
                Vector3 l = t.localPosition();
                (p == Property::PositionX ? l.x : l.y) = v;
                t.SetLocalPosition(l);
            }
            break;
        }
        case Property::ScaleX:
        case Property::ScaleY: {
            Vector3 s = t.localScale();
            (p == Property::ScaleX ? s.x : s.y) = v;
            t.SetLocalScale(s);
            break;
        }
        case Property::Rotation:
            t.SetLocalRotation(v);
            break;
        case Property::ColorR:
        case Property::ColorG:
        case Property::ColorB:
        case Property::Alpha: {
            Color* c = nullptr;
            if (Graphic* g = target.graphic) {
                c = &g->color;
            } else if (SpriteRenderer* s = target.sprite) {
                c = &s->color;
            }
            if (c)
                (p == Property::ColorR   ? c->r
                 : p == Property::ColorG ? c->g
                 : p == Property::ColorB ? c->b
                                         : c->a) = v;
            break;
        }
        case Property::SpriteFrame:
            if (SpriteFrames* f = target.frames) {
                // Frame numbers travel as floats and are rounded to the nearest whole one.
                // SetFrame is called only when the number differs, so a held frame is not set
                // again on each update.
                const int frame = static_cast<int>(std::lround(v));
                if (frame != f->frame()) f->SetFrame(frame);
            }
            break;
    }
}

// Finds what a track drives and keeps it in the caller's slot, stamped with the scene's structure
// version. While the version is unchanged the slot is returned as it is; after a change the old
// pointers are cleared before the new lookup, because their objects may be gone.
const Animator::TrackTarget& Animator::TargetOf(TrackTarget& cached, const AnimatorController::Track& track) {
    const std::uint64_t version = GameObject::StructureVersion();
    if (cached.known && cached.version == version) return cached;
    cached = {};
    // Marked as known before the search, so a path that leads nowhere is remembered too and is not
    // searched for again until the structure changes.
    cached.known = true;
    cached.version = version;
    // An empty path means the animator's own object.
    const Transform* t = track.path.empty() ? &transform() : transform().Find(track.path);
    if (!t) return cached;
    GameObject& o = t->gameObject();
    cached.object = &o;
    // Only what the property needs, as a lookup each frame would take it.
    switch (track.property) {
        case Property::PositionX:
        case Property::PositionY:
            cached.rect = o.GetComponent<RectTransform>();
            break;
        case Property::ColorR:
        case Property::ColorG:
        case Property::ColorB:
        case Property::Alpha:
            cached.graphic = o.GetComponent<Graphic>();
            if (!cached.graphic) cached.sprite = o.GetComponent<SpriteRenderer>();
            break;
        case Property::SpriteFrame:
            cached.frames = o.GetComponent<SpriteFrames>();
            break;
        case Property::ScaleX:
        case Property::ScaleY:
        case Property::Rotation:
            break;
    }
    return cached;
}

// Setting a controller starts it afresh: parameter values, set triggers, layer weights and current
// states are lost. Event bindings stay, as they are kept by operation name.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    Reset();
}

void Animator::Awake() {
    // A controller set before Awake has already built its layers, and resetting again would lose
    // parameters and states set since then.
    if (layers_.empty()) Reset();
}

// Rebuilds the runtime state from the controller. values_ and triggers_ get one entry per
// parameter, layers_ and resolved_ one per layer, so the controller's indices fit them all.
// Without a controller they stay empty, and layerCount() is 0.
void Animator::Reset() {
    values_.clear();
    triggers_.clear();
    resolved_.clear();
    layers_.clear();
    if (!controller_) return;
    for (const auto& p : controller_->parameters) {
        values_.push_back(p.type == AnimatorController::ParameterType::Trigger ? 0.0f : p.defaultValue);
        triggers_.push_back(0);
    }
    for (const auto& layer : controller_->layers) {
        LayerState s;
        s.weight = layer.defaultWeight;
        for (std::size_t i = 0; i < layer.states.size(); ++i) {
            // When no state has the default name, the index stays 0 and the layer starts in its
            // first state.
            if (layer.states[i].name == layer.defaultState) s.state = static_cast<int>(i);
        }
        layers_.push_back(s);

        auto stateNamed = [&layer](std::string_view name) {
            for (std::size_t i = 0; i < layer.states.size(); ++i) {
                if (layer.states[i].name == name) return static_cast<int>(i);
            }
            return -1;
        };
        ResolvedLayer r;
        for (const auto& state : layer.states) {
            // States that share a name share an id: A, B, A gives 0, 1, 0, so a transition from A
            // leaves either of them.
            r.nameIds.push_back(stateNamed(state.name));
            r.speedParameters.push_back(state.speedParameter.empty() ? kNoSpeedParameter
                                                                     : ParameterIndex(state.speedParameter));
            // One empty slot per track, filled by TargetOf when the state is first applied.
            r.targets.emplace_back(state.tracks.size());
        }
        for (const auto& t : layer.transitions) {
            ResolvedTransition rt;
            rt.fromAny = t.from.empty();
            // An unknown name gives -1, which matches no state's id, so such a transition is not
            // taken as the current state's own.
            rt.from = stateNamed(t.from);
            rt.to = stateNamed(t.to);
            for (const auto& c : t.conditions) {
                const int index = ParameterIndex(c.parameter);
                rt.conditions.push_back(
                    {index, index >= 0 && controller_->parameters[index].type ==
                                              AnimatorController::ParameterType::Trigger});
            }
            r.transitions.push_back(std::move(rt));
        }
        resolved_.push_back(std::move(r));
    }
}

// Index of the first parameter with this name, or -1 when there is none or no controller. It is
// valid for the controller's parameters, values_ and triggers_ alike.
int Animator::ParameterIndex(std::string_view name) const {
    if (!controller_) return -1;
    const auto& parameters = controller_->parameters;
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        if (parameters[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

const AnimatorController::Parameter* Animator::FindParameter(std::string_view name) const {
    const int index = ParameterIndex(name);
    return index >= 0 ? &controller_->parameters[index] : nullptr;
}

// Bools and integers share the float storage: true is kept as 1, and reading a bool treats
// anything but 0 as true.
void Animator::SetBool(std::string_view name, bool value) { SetFloat(name, value ? 1.0f : 0.0f); }
bool Animator::GetBool(std::string_view name) const { return GetFloat(name) != 0.0f; }
void Animator::SetInteger(std::string_view name, int value) { SetFloat(name, static_cast<float>(value)); }
int Animator::GetInteger(std::string_view name) const {
    // Rounds instead of cutting off, so a parameter set to 2.6 reads as 3.
    return static_cast<int>(std::lround(GetFloat(name)));
}

void Animator::SetFloat(std::string_view name, float value) {
    const int index = ParameterIndex(name);
    // Triggers are refused here because they live in triggers_; their entry in values_ stays 0,
    // and so GetFloat returns 0 for them even while they are set.
    if (index < 0 || controller_->parameters[index].type == AnimatorController::ParameterType::Trigger) {
        Log::Error("animator of " + gameObject().Path() + " has no parameter " + std::string(name));
        return;
    }
    values_[index] = value;
}

float Animator::GetFloat(std::string_view name) const { return ValueAt(ParameterIndex(name)); }

void Animator::SetTrigger(std::string_view name) {
    const int index = ParameterIndex(name);
    if (index < 0 || controller_->parameters[index].type != AnimatorController::ParameterType::Trigger) {
        Log::Error("animator of " + gameObject().Path() + " has no trigger " + std::string(name));
        return;
    }
    // A flag, not a count: setting a trigger twice before a transition takes it still gives one
    // transition's worth.
    triggers_[index] = 1;
}

void Animator::ResetTrigger(std::string_view name) {
    if (const int index = ParameterIndex(name); index >= 0) triggers_[index] = 0;
}

std::string Animator::GetCurrentStateName(int layer) const {
    if (!controller_ || layer < 0 || layer >= layerCount()) return {};
    const auto& states = controller_->layers[layer].states;
    const int s = layers_[layer].state;
    return s < static_cast<int>(states.size()) ? states[s].name : std::string();
}

// Where there is no current state (no controller, a bad layer index or a layer without states),
// only the empty name matches.
bool Animator::IsInState(std::string_view state, int layer) const {
    if (!controller_ || layer < 0 || layer >= layerCount()) return state.empty();
    const auto& states = controller_->layers[layer].states;
    const int s = layers_[layer].state;
    return s < static_cast<int>(states.size()) ? states[s].name == state : state.empty();
}

float Animator::GetNormalizedTime(int layer) const {
    if (!controller_ || layer < 0 || layer >= layerCount()) return 0.0f;
    const auto& states = controller_->layers[layer].states;
    const LayerState& l = layers_[layer];
    if (l.state >= static_cast<int>(states.size())) return 0.0f;
    const float d = states[l.state].duration;
    // A state without a duration counts as finished at once. Otherwise 0.75 s into a 0.5 s state
    // gives 1.5.
    return d > 0.0f ? l.time / d : 1.0f;
}

// Restarts the state from time 0 even when the layer is already in it. Transition conditions are
// not looked at, and an unknown name is logged and changes nothing.
void Animator::Play(std::string_view state, int layer) {
    if (!controller_ || layer < 0 || layer >= layerCount()) return;
    const auto& states = controller_->layers[layer].states;
    for (std::size_t i = 0; i < states.size(); ++i) {
        if (states[i].name == state) {
            Enter(layer, static_cast<int>(i));
            return;
        }
    }
    Log::Error("animator of " + gameObject().Path() + " has no state " + std::string(state));
}

int Animator::GetLayerIndex(std::string_view name) const {
    if (!controller_) return -1;
    for (std::size_t i = 0; i < controller_->layers.size(); ++i) {
        if (controller_->layers[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

float Animator::GetLayerWeight(int layer) const {
    return layer >= 0 && layer < layerCount() ? layers_[layer].weight : 0.0f;
}

void Animator::SetLayerWeight(int layer, float weight) {
    if (layer >= 0 && layer < layerCount()) layers_[layer].weight = std::clamp(weight, 0.0f, 1.0f);
}

void Animator::BindEvent(std::string operation, Component& owner, std::function<void()> action) {
    // Adds to the bindings already there for this operation; an event calls them all.
    bindings_.emplace(std::move(operation), Binding{Ref<Component>(owner), std::move(action)});
}

void Animator::Enter(int layer, int state) {
    LayerState& l = layers_[layer];
    l.state = state;
    l.time = 0.0f;
    // Lies below every event time from 0 up, so an event at exactly 0 still fires on the first
    // Advance after entering. FireEvents also uses it to notice a new entry.
    l.lastNormalized = -1.0f;
}

// Tests one condition. A condition on an unknown parameter never holds, which blocks its
// transition.
bool Animator::Holds(const AnimatorController::Condition& c, const ResolvedCondition& resolved) const {
    if (resolved.parameter < 0) return false;
    using Mode = AnimatorController::ConditionMode;
    if (resolved.trigger) {
        const bool set = triggers_[resolved.parameter] != 0;
        // For triggers only IfNot asks for a clear flag; the other modes ask for a set one, and
        // the threshold plays no part.
        return c.mode == Mode::IfNot ? !set : set;
    }
    const float v = values_[resolved.parameter];
    switch (c.mode) {
        case Mode::If:
            return v != 0.0f;
        case Mode::IfNot:
            return v == 0.0f;
        case Mode::Greater:
            return v > c.threshold;
        case Mode::Less:
            return v < c.threshold;
        case Mode::Equals:
            return v == c.threshold;
        case Mode::NotEqual:
            return v != c.threshold;
    }
    return false;
}

// Collects the actions first and calls them afterwards, because an action may add bindings or fire
// further operations while it runs. Bindings whose owner has been destroyed are erased on the way.
void Animator::CallOperation(const std::string& operation) {
    std::vector<std::function<void()>> actions;
    auto [from, to] = bindings_.equal_range(operation);
    for (auto it = from; it != to;) {
        if (!it->second.owner) {
            it = bindings_.erase(it);
            continue;
        }
        actions.push_back(it->second.action);
        ++it;
    }
    if (actions.empty()) {
        // insert reports true only the first time a name goes in, which keeps a repeating event
        // from logging on every pass.
        if (reportedUnbound_.insert(operation).second) {
            Log::Error("animation event " + operation + " of " + gameObject().Path() + " has no receiver");
        }
        return;
    }
    for (auto& a : actions) a();
}

// Calls the events whose time lies after from and up to to, so one that falls exactly on an
// update's end fires once and not again in the next. A looping state counts whole cycles: going
// from 0.8 to 1.1 with events at 0.05 and 0.9 fires 0.9 in cycle 0, then 1.05 in cycle 1. A state
// that does not loop has cycle 0 only. When time stands still or runs backwards nothing fires.
void Animator::FireEvents(int layer, float from, float to) {
    const auto& state = controller_->layers[layer].states[layers_[layer].state];
    if (state.events.empty() || to <= from) return;
    const int stateBefore = layers_[layer].state;
    // Right after entering, from is -1; the lower limit of 0 keeps the walk from starting in a
    // cycle before the first.
    const int firstCycle = state.loop ? std::max(0, static_cast<int>(std::floor(from))) : 0;
    const int lastCycle = state.loop ? static_cast<int>(std::floor(to)) : 0;
    for (int cycle = firstCycle; cycle <= lastCycle; ++cycle) {
        for (const auto& e : state.events) {
            const float at = cycle + e.normalizedTime;
            if (at > from && at <= to) {
                CallOperation(e.operation);
                // An operation that changed the state ends this state's events.
                if (layers_.size() <= static_cast<std::size_t>(layer) ||
                    layers_[layer].state != stateBefore || layers_[layer].lastNormalized < 0.0f) {
                    // The negative time shows a state re-entered by Play or layers rebuilt by
                    // Reset, even when the state index is the same. Leaving at once matters
                    // because a new controller may have replaced the event list being walked.
                    return;
                }
            }
        }
    }
}

// Moves the layer's time on by dt, the state's own speed and its speed parameter: 0.1 s at speed 2
// with a parameter of 0.5 adds 0.1 s. The time is not wrapped for loops, since events and exit
// times need the cycles counted; Apply wraps it for sampling.
void Animator::Advance(int layer, float dt) {
    LayerState& l = layers_[layer];
    const auto& state = controller_->layers[layer].states[l.state];
    const int speedParameter = resolved_[layer].speedParameters[l.state];
    const float multiplier = speedParameter == kNoSpeedParameter ? 1.0f : ValueAt(speedParameter);
    l.time += dt * state.speed * multiplier;
    const float now = state.duration > 0.0f ? l.time / state.duration : 1.0f;
    const float before = l.lastNormalized;
    // Marks the entry as seen before any event runs, so an event that re-enters is noticed.
    l.lastNormalized = now;
    // Has to come last: an event may rebuild layers_ or replace the controller, after which the
    // references above must not be used.
    FireEvents(layer, before, now);
}

// Takes the first transition, in authored order, that is due and whose conditions all hold. The
// any-state ones come before the current state's own.
void Animator::Evaluate(int layer) {
    const auto& layerDef = controller_->layers[layer];
    const ResolvedLayer& resolved = resolved_[layer];
    if (layerDef.transitions.empty()) return;
    const int current = resolved.nameIds[layers_[layer].state];
    const float now = GetNormalizedTime(layer);
    for (int pass = 0; pass < 2; ++pass) {
        for (std::size_t k = 0; k < layerDef.transitions.size(); ++k) {
            const auto& t = layerDef.transitions[k];
            const ResolvedTransition& r = resolved.transitions[k];
            // Any-state transitions first, then the current state's own.
            if (pass == 0 ? !r.fromAny : r.from != current) continue;
            // An any-state transition into the current state is passed over; otherwise it would
            // restart that state on each update while its conditions hold.
            if (pass == 0 && r.to == current) continue;
            // With neither conditions nor an exit time, a transition waits for the end of the
            // state. With conditions alone it can go at once, and with both it needs both: an exit
            // time of 0.75 in a 2 s state opens at 1.5 s. In a looping state it then stays open,
            // as the normalised time keeps growing.
            const std::optional<float> exit =
                t.conditions.empty() && !t.exitTime ? std::optional<float>(1.0f) : t.exitTime;
            if (exit && now < *exit) continue;
            bool holds = true;
            for (std::size_t c = 0; c < t.conditions.size() && holds; ++c)
                holds = Holds(t.conditions[c], r.conditions[c]);
            if (!holds) continue;
            // Uses up the triggers this transition names and leaves other set triggers waiting.
            // For ordinary parameters the flag is already 0, so clearing it changes nothing.
            for (const ResolvedCondition& c : r.conditions) {
                if (c.parameter >= 0) triggers_[c.parameter] = 0;
            }
            if (r.to >= 0) {
                Enter(layer, r.to);
                return;
            }
            // The triggers are used up even though the state stays, and no later transition is
            // tried in this update.
            Log::Error("animator transition to unknown state " + t.to);
            return;
        }
    }
}

// Writes the current state's tracks. Each numeric value moves from what the object holds now
// towards the sampled one by the layer's weight: 10 towards 20 at weight 0.25 gives 12.5. What the
// object holds includes the writes of earlier layers in this update, so later layers lie on top.
void Animator::Apply(int layer) {
    const LayerState& l = layers_[layer];
    if (l.weight <= 0.0f) return;
    const auto& state = controller_->layers[layer].states[l.state];
    float t = l.time;
    if (state.loop && state.duration > 0.0f) {
        // Wraps a loop into one cycle: 5 s in a 2 s state samples at 1 s. The duration check above
        // avoids a remainder by zero, which is not a number.
        t = std::fmod(t, state.duration);
    } else {
        t = std::min(t, state.duration);
    }
    std::vector<TrackTarget>& targets = resolved_[layer].targets[l.state];
    for (std::size_t k = 0; k < state.tracks.size(); ++k) {
        const auto& track = state.tracks[k];
        const TrackTarget& target = TargetOf(targets[k], track);
        if (!target.object) continue;
        const bool step = track.property == Property::SpriteFrame;
        const float value = Sample(track.keys, t, step);
        if (step) {
            // Frames cannot be mixed, so the layer sets the whole frame from half weight up and
            // leaves it alone below that.
            if (l.weight >= 0.5f) Write(target, track.property, value);
            continue;
        }
        const float old = Read(target, track.property);
        Write(target, track.property, old + (value - old) * l.weight);
    }
}

void Animator::Update() {
    if (!controller_ || layers_.empty()) return;
    const float dt = time().deltaTime() * speed;
    for (int i = 0; i < layerCount(); ++i) {
        // The steps below index the current state directly, so a layer without states has to be
        // skipped.
        if (controller_->layers[i].states.empty()) continue;
        Advance(i, dt);
        // An event fired by Advance may have removed the controller or set one with fewer layers.
        if (!controller_ || i >= layerCount()) return;
        // Transitions come before Apply, so a state entered now shows its first pose in this same
        // update.
        Evaluate(i);
        Apply(i);
    }
}

// Reports layer 0 only; without a controller the state is empty and the time 0.
std::string Animator::Inspect() const {
    return "{\"state\":\"" + GetCurrentStateName(0) +
           "\",\"normalizedTime\":" + std::to_string(GetNormalizedTime(0)) + "}";
}

}  // namespace paso
