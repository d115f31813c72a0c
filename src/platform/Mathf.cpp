/*
 * Computes clamping, interpolation, stepping, spring smoothing and rounding without state of its
 * own; SmoothDamp keeps its velocity in the caller's variable. The Vector2 forms of MoveTowards
 * and SmoothDamp go through the Vector3 ones. Both spring versions take the same steps: limit the
 * gap, damp it, then stop on the target if the step went past it.
 */
#include "platform/Mathf.h"

#include <algorithm>
#include <cmath>

namespace paso {

namespace {

float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// The smoothing factor of a critically damped spring over one step, from the usual polynomial
// approximation of exp(-omega * dt), which stays stable for long steps.
float DampFactor(float omega, float deltaTime) {
    // With omega 10 and a step of 0.1, x is 1 and the factor is 1 / 2.715, about 0.368, close to
    // exp(-1).
    const float x = omega * deltaTime;
    return 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
}

}  // namespace

float Mathf::Clamp(float value, float min, float max) {
    return value < min ? min : (value > max ? max : value);
}

int Mathf::Clamp(int value, int min, int max) { return value < min ? min : (value > max ? max : value); }

float Mathf::Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }

float Mathf::Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }

float Mathf::LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }

float Mathf::InverseLerp(float a, float b, float value) {
    // A zero-length range gives 0 instead of dividing by zero. Descending ranges work too: a 20, b
    // 10, value 15 gives -5 / -10 = 0.5.
    return a != b ? Clamp01((value - a) / (b - a)) : 0.0f;
}

Vector2 Mathf::Lerp(Vector2 a, Vector2 b, float t) { return a + (b - a) * Clamp01(t); }

Vector3 Mathf::Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * Clamp01(t); }

float Mathf::MoveTowards(float current, float target, float maxDelta) {
    // Within reach the target itself is returned, so repeated steps end exactly on it: from 0
    // towards 10 by 4 gives 4, 8, 10.
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}

Vector2 Mathf::MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta) {
    return MoveTowards(Vector3(current), Vector3(target), maxDistanceDelta).xy();
}

Vector3 Mathf::MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta) {
    const Vector3 delta = target - current;
    const float distance = std::sqrt(Dot(delta, delta));
    // Zero distance is caught here because the step below divides by it. A negative
    // maxDistanceDelta skips the arrival test and moves away from the target.
    if (distance == 0.0f || (maxDistanceDelta >= 0.0f && distance <= maxDistanceDelta)) return target;
    return current + delta * (maxDistanceDelta / distance);
}

float Mathf::SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                        float deltaTime, float maxSpeed) {
    // The floor keeps omega finite when smoothTime is zero or negative.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float damp = DampFactor(omega, deltaTime);
    const float maxChange = maxSpeed * smoothTime;
    // Limiting the gap limits the speed: maxSpeed 10 with smoothTime 0.5 lets the spring see at
    // most 5 units. target is then shifted to match, so the real one is saved for the overshoot
    // test.
    const float change = Clamp(current - target, -maxChange, maxChange);
    const float originalTarget = target;
    target = current - change;
    const float temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * damp;
    float output = target + (change + temp) * damp;
    // Never overshoot: arriving past the target stops exactly on it.
    if ((originalTarget - current > 0.0f) == (output > originalTarget)) {
        output = originalTarget;
        currentVelocity = deltaTime > 0.0f ? (output - originalTarget) / deltaTime : 0.0f;
    }
    return output;
}

Vector2 Mathf::SmoothDamp(Vector2 current, Vector2 target, Vector2& currentVelocity, float smoothTime,
                          float deltaTime, float maxSpeed) {
    Vector3 velocity3 = currentVelocity;
    const Vector3 out =
        SmoothDamp(Vector3(current), Vector3(target), velocity3, smoothTime, deltaTime, maxSpeed);
    currentVelocity = velocity3.xy();
    return out.xy();
}

Vector3 Mathf::SmoothDamp(Vector3 current, Vector3 target, Vector3& currentVelocity, float smoothTime,
                          float deltaTime, float maxSpeed) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float damp = DampFactor(omega, deltaTime);
    Vector3 change = current - target;
    const Vector3 originalTarget = target;
    const float maxChange = maxSpeed * smoothTime;
    const float distanceSq = Dot(change, change);
    // Scales the whole vector, which keeps its direction; comparing squares puts off the square
    // root until it is needed.
    if (distanceSq > maxChange * maxChange) change = change * (maxChange / std::sqrt(distanceSq));
    target = current - change;
    const Vector3 temp = (currentVelocity + change * omega) * deltaTime;
    currentVelocity = (currentVelocity - temp * omega) * damp;
    Vector3 output = target + (change + temp) * damp;
    // A positive dot product means the output lies beyond the target along the direction of
    // travel.
    if (Dot(originalTarget - current, output - originalTarget) > 0.0f) {
        output = originalTarget;
        currentVelocity = Vector3{};
    }
    return output;
}

bool Mathf::Approximately(float a, float b) {
    // The tolerance grows with the larger magnitude, 0.001 for values near 1000, and the denormal
    // term keeps it above zero for tiny values.
    return std::fabs(b - a) <= std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)),
                                        std::numeric_limits<float>::denorm_min() * 8.0f);
}

float Mathf::Sign(float value) { return value >= 0.0f ? 1.0f : -1.0f; }

float Mathf::Round(float value) {
    const float down = std::floor(value);
    const float rest = value - down;
    if (rest < 0.5f) return down;
    if (rest > 0.5f) return down + 1.0f;
    // Exactly half, so pick the even neighbour: for -2.5, down is -3, fmod gives -1 and the result
    // is -2.
    return std::fmod(down, 2.0f) == 0.0f ? down : down + 1.0f;
}

int Mathf::RoundToInt(float value) { return static_cast<int>(Round(value)); }

int Mathf::FloorToInt(float value) { return static_cast<int>(std::floor(value)); }

int Mathf::CeilToInt(float value) { return static_cast<int>(std::ceil(value)); }

}  // namespace paso
