#pragma once

#include <array>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/EngineSystem.h"
#include "platform/Vector2.h"
#include "platform/ui/ControllerButton.h"
#include "platform/ui/Key.h"

namespace paso {

class GameObject;

// Keyboard, pointer, game controllers and virtual buttons, read once per frame at its start. Events
// come from the window (when there is one) and from injection (the automation port, tests); both go
// through the same queue in the order they arrive. The mouse stands in for touch. Keys and controller
// buttons feed named virtual buttons through bindings, so a game reads "Jump" whatever the device.
class Input : public EngineSystem {
public:
    enum class PointerAction { Move, Down, Up, Wheel };
    struct PointerInput {
        PointerAction action = PointerAction::Move;
        Vector2 position;
        Vector2 wheel;
    };
    // Finds the world object under a world point (physics provides it); used by the event system
    // when no user-interface element is under the pointer.
    using WorldPicker = std::function<GameObject*(Vector2 worldPoint)>;

    Input();

    void FrameStart(Engine& engine) override;

    // Held now / went down this frame / went up this frame.
    bool GetKey(Key key) const;
    bool GetKeyDown(Key key) const;
    bool GetKeyUp(Key key) const;
    // Virtual buttons: "Jump" (Space, pad A), "Fire1" (X, pad X), "Cancel" (Escape, pad Start),
    // "Submit" (Return, pad A), "Back" (Backspace, pad B), or any name an on-screen control holds.
    bool GetButton(std::string_view name) const;
    bool GetButtonDown(std::string_view name) const;
    bool GetButtonUp(std::string_view name) const;
    // Holds or releases a virtual button from an on-screen control (applies at the next frame start).
    void SetVirtualButton(std::string_view name, bool down);
    void BindButton(std::string name, Key key);
    void BindControllerButton(std::string name, ControllerButton button);
    bool GetControllerButton(ControllerButton button) const;
    bool GetControllerButtonDown(ControllerButton button) const;
    // Controllers plugged in (windowed runs open every one SDL reports).
    int controllersConnected() const { return controllersConnected_; }

    Vector2 pointerPosition() const { return pointer_; }
    bool pointerHeld() const { return pointerHeld_; }
    // This frame's pointer events in order (a down and an up in the same frame both appear).
    const std::vector<PointerInput>& pointerEvents() const { return pointerEvents_; }
    // UTF-8 text typed this frame.
    const std::string& textInput() const { return text_; }
    // Keys that went down this frame in order, auto-repeats included (for text editing).
    const std::vector<Key>& keyPresses() const { return keyPresses_; }

    // Injection, in screen pixels of the renderer's output.
    void InjectPointerMove(Vector2 position);
    void InjectPointerDown(Vector2 position);
    void InjectPointerUp(Vector2 position);
    void InjectWheel(Vector2 position, Vector2 steps);
    void InjectKeyDown(Key key);
    void InjectKeyUp(Key key);
    void InjectText(std::string_view utf8);
    void InjectControllerButton(ControllerButton button, bool down);
    // The left stick, each axis from -1 to 1 (y down): pushed well over it holds the d-pad direction,
    // and lets go only once back near the middle, so a stick resting at the edge does not flicker.
    void InjectLeftStick(Vector2 axes);
    // What is injected after this waits for the next frame, as a player's next action would.
    void InjectFrameBreak();

    void SetWorldPicker(WorldPicker picker) { worldPicker_ = std::move(picker); }
    const WorldPicker& worldPicker() const { return worldPicker_; }

private:
    struct Queued {
        enum class Kind { Pointer, KeyDown, KeyUp, KeyRepeat, Text, Virtual, FrameBreak, Controller } kind;
        PointerInput pointer;
        Key key = Key::Unknown;
        std::string text;
        bool down = false;
        ControllerButton button = ControllerButton::A;
    };
    void PollWindowEvents(Engine& engine);
    void OpenControllers();
    bool BindingHolds(std::string_view name, const std::set<Key>& keys,
                      const std::set<ControllerButton>& buttons) const;
    void Apply(const Queued& event);

    std::vector<Queued> queue_;
    std::set<Key> held_, down_, up_;
    std::set<std::string, std::less<>> virtualHeld_, virtualDown_, virtualUp_;
    std::map<std::string, std::vector<Key>, std::less<>> bindings_;
    std::map<std::string, std::vector<ControllerButton>, std::less<>> controllerBindings_;
    std::set<ControllerButton> padHeld_, padDown_, padUp_;
    // The d-pad directions the left stick holds: left, right, up, down.
    std::array<bool, 4> stickHeld_{};
    Vector2 stick_;
    bool controllersOpened_ = false;
    int controllersConnected_ = 0;
    std::vector<PointerInput> pointerEvents_;
    std::vector<Key> keyPresses_;
    std::string text_;
    Vector2 pointer_;
    bool pointerHeld_ = false;
    WorldPicker worldPicker_;
};

}  // namespace paso
