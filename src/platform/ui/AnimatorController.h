#pragma once

#include <optional>
#include <string>
#include <vector>

namespace paso {

// The authored part of an animator, shared by every object made from one template: parameters,
// layers of named states with property tracks and events, and transitions on parameter conditions.
struct AnimatorController {
    enum class ParameterType { Bool, Float, Int, Trigger };
    struct Parameter {
        std::string name;
        ParameterType type = ParameterType::Bool;
        float defaultValue = 0.0f;
    };

    // What a track drives on the object at its path (relative to the animator's object; "" is itself).
    // Positions move the anchored position of user-interface elements, the local position otherwise.
    enum class Property {
        PositionX,
        PositionY,
        ScaleX,
        ScaleY,
        Rotation,
        ColorR,
        ColorG,
        ColorB,
        Alpha,
        SpriteFrame
    };
    struct Keyframe {
        float time = 0.0f;  // seconds from the state's start
        float value = 0.0f;
    };
    struct Track {
        std::string path;
        Property property = Property::PositionX;
        // Sorted by time; values between keys are linear, except sprite frames, which step.
        std::vector<Keyframe> keys;
    };
    // Calls the operation bound under this name when the state's normalised time passes the point.
    struct Event {
        float normalizedTime = 0.0f;
        std::string operation;
    };
    struct State {
        std::string name;
        float duration = 1.0f;  // seconds of one play at speed 1
        bool loop = false;
        float speed = 1.0f;
        std::vector<Track> tracks;
        std::vector<Event> events;
        // A float parameter that multiplies the speed (a run that speeds up with the runner); empty: none.
        std::string speedParameter = {};
    };

    enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };
    struct Condition {
        std::string parameter;
        ConditionMode mode = ConditionMode::If;
        float threshold = 0.0f;
    };
    struct Transition {
        // Empty: from any state (checked before the current state's own transitions).
        std::string from;
        std::string to;
        // All must hold; a trigger in a condition is consumed when the transition is taken.
        std::vector<Condition> conditions;
        // Normalised time of the current state from which the transition may be taken.
        std::optional<float> exitTime;
    };
    struct Layer {
        std::string name;
        float defaultWeight = 1.0f;
        // The first state when empty.
        std::string defaultState;
        std::vector<State> states;
        std::vector<Transition> transitions;
    };

    std::vector<Parameter> parameters;
    std::vector<Layer> layers;
};

}  // namespace paso
