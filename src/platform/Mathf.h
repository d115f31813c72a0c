#pragma once

#include <limits>

#include "platform/Vector2.h"
#include "platform/Vector3.h"

namespace paso {

// Scalar and vector helpers with the usual game-engine semantics, for gameplay code.
class Mathf {
public:
    static constexpr float PI = 3.14159265358979f;
    static constexpr float Infinity = std::numeric_limits<float>::infinity();
    static constexpr float Deg2Rad = PI / 180.0f;
    static constexpr float Rad2Deg = 180.0f / PI;

    static float Clamp(float value, float min, float max);
    static int Clamp(int value, int min, int max);
    static float Clamp01(float value);
    // The factor is clamped to 0..1: Lerp never leaves the segment between a and b.
    static float Lerp(float a, float b, float t);
    static float LerpUnclamped(float a, float b, float t);
    static float InverseLerp(float a, float b, float value);
    static Vector2 Lerp(Vector2 a, Vector2 b, float t);
    static Vector3 Lerp(Vector3 a, Vector3 b, float t);
    // Steps from current towards target by at most maxDelta, without overshooting.
    static float MoveTowards(float current, float target, float maxDelta);
    static Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta);
    static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta);

    // Critically damped smoothing towards target, taking about smoothTime seconds. currentVelocity is
    // the caller's state between calls. deltaTime is explicit (the frame or physics step) because
    // gameplay reads its engine's clock, not a global one.
    static float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                            float deltaTime, float maxSpeed = Infinity);
    static Vector2 SmoothDamp(Vector2 current, Vector2 target, Vector2& currentVelocity, float smoothTime,
                              float deltaTime, float maxSpeed = Infinity);
    static Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& currentVelocity, float smoothTime,
                              float deltaTime, float maxSpeed = Infinity);

    // Equal within a relative tolerance of one part in a million (and exactly equal at zero).
    static bool Approximately(float a, float b);
    // 1 for zero and positive values, -1 for negative ones.
    static float Sign(float value);
    // Halves round to the even neighbour: 0.5 → 0, 1.5 → 2, -2.5 → -2.
    static float Round(float value);
    static int RoundToInt(float value);
    static int FloorToInt(float value);
    static int CeilToInt(float value);
};

}  // namespace paso
