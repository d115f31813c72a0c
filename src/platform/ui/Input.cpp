/*
 * Turns SDL window events and injected input into state that stays fixed for a frame. Both sources
 * append to queue_, and FrameStart clears the last frame's results, polls the window, then hands
 * the queue to Apply entry by entry until it is empty or a frame break stops it. The held sets
 * carry over between frames, while the down and up sets, pointer events, key presses and text last
 * one frame. Queries only read this state, so a change asked for during a frame shows after the
 * next FrameStart.
 */
#include "platform/ui/Input.h"

#include <SDL.h>

#include <array>
#include <cstddef>
#include <optional>
#include <utility>

#include "platform/Engine.h"

namespace paso {

namespace {

// Letters and digits are mapped by their distance from the first of the run, so Key must list A to
// Z and Num0 to Num9 without gaps and in order: SDLK_c is two past SDLK_a and gives Key::A + 2. A
// key without a mapping becomes Unknown, which PollWindowEvents drops.
Key FromSdl(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Num0) + (k - SDLK_0));
    switch (k) {
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Return;
        case SDLK_ESCAPE:
            return Key::Escape;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_DELETE:
            return Key::Delete;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_HOME:
            return Key::Home;
        case SDLK_END:
            return Key::End;
        case SDLK_LSHIFT:
            return Key::LeftShift;
        case SDLK_RSHIFT:
            return Key::RightShift;
        case SDLK_LCTRL:
            return Key::LeftControl;
        case SDLK_RCTRL:
            return Key::RightControl;
        case SDLK_F11:
            return Key::F11;
        default:
            return Key::Unknown;
    }
}

// A button without a mapping gives no value, so the caller queues nothing for it.
std::optional<ControllerButton> FromSdl(SDL_GameControllerButton b) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A:
            return ControllerButton::A;
        case SDL_CONTROLLER_BUTTON_B:
            return ControllerButton::B;
        case SDL_CONTROLLER_BUTTON_X:
            return ControllerButton::X;
        case SDL_CONTROLLER_BUTTON_Y:
            return ControllerButton::Y;
        case SDL_CONTROLLER_BUTTON_BACK:
            return ControllerButton::Back;
        case SDL_CONTROLLER_BUTTON_START:
            return ControllerButton::Start;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return ControllerButton::LeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return ControllerButton::RightShoulder;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return ControllerButton::DpadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return ControllerButton::DpadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return ControllerButton::DpadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return ControllerButton::DpadRight;
        default:
            return std::nullopt;
    }
}

}  // namespace

// A name may have several sources and a source several names: pad A is bound to both Jump and
// Submit, so one press makes GetButtonDown true for both in the same frame.
Input::Input() {
    bindings_["Jump"] = {Key::Space};
    bindings_["Fire1"] = {Key::X};
    bindings_["Cancel"] = {Key::Escape};
    bindings_["Submit"] = {Key::Return};
    bindings_["Back"] = {Key::Backspace};
    controllerBindings_["Jump"] = {ControllerButton::A};
    controllerBindings_["Fire1"] = {ControllerButton::X};
    controllerBindings_["Cancel"] = {ControllerButton::Start};
    controllerBindings_["Submit"] = {ControllerButton::A};
    controllerBindings_["Back"] = {ControllerButton::B};
}

// Adds to the name's keys, so the defaults from the constructor keep working, and a new name gets
// its own list.
void Input::BindButton(std::string name, Key key) { bindings_[std::move(name)].push_back(key); }

void Input::BindControllerButton(std::string name, ControllerButton button) {
    controllerBindings_[std::move(name)].push_back(button);
}

bool Input::GetControllerButton(ControllerButton button) const { return padHeld_.count(button) > 0; }
bool Input::GetControllerButtonDown(ControllerButton button) const { return padDown_.count(button) > 0; }

// Uses two thresholds per direction. With x going 0.7, 0.5, 0.3, the right direction goes down at
// 0.7, stays held at 0.5 because that is still above the release level, and is let go at 0.3. The
// axes are judged apart, so a diagonal can hold two directions at once.
void Input::InjectLeftStick(Vector2 axes) {
    constexpr float kPush = 0.6f, kRelease = 0.35f;
    // The order must match stickHeld_, which is indexed alongside. Negating an axis lets left and
    // up use the same positive comparison as right and down.
    const std::array<std::pair<float, ControllerButton>, 4> directions{{
        {-axes.x, ControllerButton::DpadLeft},
        {axes.x, ControllerButton::DpadRight},
        {-axes.y, ControllerButton::DpadUp},
        {axes.y, ControllerButton::DpadDown},
    }};
    // Only a change of state queues anything, so calling this repeatedly with a steady stick adds
    // no entries.
    for (std::size_t i = 0; i < directions.size(); ++i) {
        const auto [amount, button] = directions[i];
        if (!stickHeld_[i] && amount > kPush) {
            stickHeld_[i] = true;
            InjectControllerButton(button, true);
        } else if (stickHeld_[i] && amount < kRelease) {
            stickHeld_[i] = false;
            InjectControllerButton(button, false);
        }
    }
}

void Input::InjectControllerButton(ControllerButton button, bool down) {
    // The five initializers end at down; button comes after it in Queued and is set on its own.
    Queued q{Queued::Kind::Controller, {}, Key::Unknown, {}, down};
    q.button = button;
    queue_.push_back(std::move(q));
}

void Input::OpenControllers() {
    // Once per run, after the window exists: SDL then reports every pad already plugged in as added.
    controllersOpened_ = true;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        // A machine without controller support still runs with keyboard and pointer. The flag is
        // already set, so the start is not tried again on later frames.
        SDL_ClearError();
        return;
    }
    SDL_GameControllerEventState(SDL_ENABLE);
}

// The held sets, the pointer's position and pointerHeld_ are left alone here, since they describe
// what is still true from earlier frames.
void Input::FrameStart(Engine& engine) {
    down_.clear();
    up_.clear();
    virtualDown_.clear();
    virtualUp_.clear();
    pointerEvents_.clear();
    padDown_.clear();
    padUp_.clear();
    keyPresses_.clear();
    text_.clear();
    // Window events are appended behind what was injected since the last frame, so injected input
    // is applied first.
    PollWindowEvents(engine);
    std::vector<Queued> events;
    // Emptying queue_ into a local list leaves it free to receive whatever a frame break holds
    // back.
    events.swap(queue_);
    for (std::size_t i = 0; i < events.size(); ++i) {
        if (events[i].kind == Queued::Kind::FrameBreak) {
            // Keep the rest, ahead of anything polled meanwhile, for the next frame.
            queue_.insert(queue_.begin(), events.begin() + static_cast<std::ptrdiff_t>(i) + 1, events.end());
            // One break is used up per frame. With a key down, a break and a key up queued, this
            // frame sees only the down and the next one only the up; a second break would delay
            // what follows it by one more frame.
            break;
        }
        Apply(events[i]);
    }
}

void Input::InjectFrameBreak() { queue_.push_back({Queued::Kind::FrameBreak, {}, Key::Unknown, {}, false}); }

void Input::PollWindowEvents(Engine& engine) {
    // Without a window (headless) there are no window events; injection is the only source.
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
    // Done before the polling loop, so that the controller events it gives rise to can be read
    // there.
    if (!controllersOpened_) OpenControllers();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
            case SDL_APP_TERMINATING:
                engine.Quit();
                break;
            // Going to the background: a phone says it through the app's lifecycle, a desktop by
            // minimising the window (hidden and shown alone come and go while a window manager
            // takes a new window in). The engine passes on changes only.
            case SDL_APP_WILLENTERBACKGROUND:
            case SDL_APP_DIDENTERBACKGROUND:
                engine.SetApplicationPaused(true);
                break;
            case SDL_APP_WILLENTERFOREGROUND:
            case SDL_APP_DIDENTERFOREGROUND:
                engine.SetApplicationPaused(false);
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                    engine.SetApplicationPaused(true);
                } else if (e.window.event == SDL_WINDOWEVENT_RESTORED ||
                           e.window.event == SDL_WINDOWEVENT_MAXIMIZED) {
                    engine.SetApplicationPaused(false);
                }
                break;
            case SDL_KEYDOWN: {
                const Key key = FromSdl(e.key.keysym.sym);
                if (key == Key::Unknown) break;
                // A repeat is kept apart from a real press: both reach keyPresses for text
                // editing, but only KeyDown can make GetKeyDown true.
                queue_.push_back(
                    {e.key.repeat ? Queued::Kind::KeyRepeat : Queued::Kind::KeyDown, {}, key, {}, true});
                break;
            }
            case SDL_KEYUP: {
                const Key key = FromSdl(e.key.keysym.sym);
                if (key != Key::Unknown) queue_.push_back({Queued::Kind::KeyUp, {}, key, {}, false});
                break;
            }
            case SDL_TEXTINPUT:
                queue_.push_back({Queued::Kind::Text, {}, Key::Unknown, e.text.text, false});
                break;
            case SDL_MOUSEMOTION:
                InjectPointerMove({static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)});
                break;
            case SDL_MOUSEBUTTONDOWN:
                // Only the left button acts as the pointer's press; other mouse buttons are
                // ignored.
                if (e.button.button == SDL_BUTTON_LEFT) {
                    InjectPointerDown({static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
                }
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT) {
                    InjectPointerUp({static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
                }
                break;
            case SDL_MOUSEWHEEL: {
                int x = 0, y = 0;
                // The pointer's position is asked from SDL so that the wheel entry carries a place
                // like other pointer entries, since Apply stores that position as the current one.
                SDL_GetMouseState(&x, &y);
                InjectWheel({static_cast<float>(x), static_cast<float>(y)},
                            {e.wheel.preciseX, e.wheel.preciseY});
                break;
            }
            case SDL_CONTROLLERDEVICEADDED:
                // SDL sends a controller's button and axis events only once it is opened. Here
                // which is a device index, while in the removal event it is an instance id, hence
                // the different lookup there.
                if (SDL_GameControllerOpen(e.cdevice.which)) ++controllersConnected_;
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                // The lookup finds only controllers that are open, so one that failed to open does
                // not lower the count.
                if (SDL_GameController* pad = SDL_GameControllerFromInstanceID(e.cdevice.which)) {
                    SDL_GameControllerClose(pad);
                    --controllersConnected_;
                }
                break;
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP:
                if (const auto button = FromSdl(static_cast<SDL_GameControllerButton>(e.cbutton.button))) {
                    InjectControllerButton(*button, e.type == SDL_CONTROLLERBUTTONDOWN);
                }
                break;
            case SDL_CONTROLLERAXISMOTION:
                if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX || e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
                    // SDL's axis runs from -32768 to 32767, so full right gives exactly 1 and full
                    // left a hair below -1. An event carries one axis; stick_ remembers the other
                    // so that both go on together.
                    const float value = static_cast<float>(e.caxis.value) / 32767.0f;
                    (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX ? stick_.x : stick_.y) = value;
                    InjectLeftStick(stick_);
                }
                break;
            default:
                break;
        }
    }
}

// The single place where queued input changes the readable state. Order matters: a down followed
// by an up in one frame leaves the key not held, yet both GetKeyDown and GetKeyUp report it.
void Input::Apply(const Queued& e) {
    switch (e.kind) {
        case Queued::Kind::Pointer:
            pointer_ = e.pointer.position;
            if (e.pointer.action == PointerAction::Down) pointerHeld_ = true;
            if (e.pointer.action == PointerAction::Up) pointerHeld_ = false;
            // Every pointer entry is kept, moves and wheel steps included, so a press and release
            // within one frame are not lost even though pointerHeld_ ends false.
            pointerEvents_.push_back(e.pointer);
            break;
        case Queued::Kind::KeyDown:
            // Must be tested before the insertion below, or the key would always look held
            // already. A second KeyDown without a KeyUp adds another key press but not another
            // down.
            if (!held_.count(e.key)) down_.insert(e.key);
            held_.insert(e.key);
            keyPresses_.push_back(e.key);
            break;
        case Queued::Kind::KeyRepeat:
            keyPresses_.push_back(e.key);
            break;
        case Queued::Kind::KeyUp:
            // erase returns how many it removed, so an up for a key that was not held is ignored.
            if (held_.erase(e.key)) up_.insert(e.key);
            break;
        case Queued::Kind::Text:
            text_ += e.text;
            break;
        // FrameStart stops at breaks before calling this, so there is nothing to apply.
        case Queued::Kind::FrameBreak:
            break;
        case Queued::Kind::Controller:
            if (e.down) {
                // insert reports whether the button was new, so a repeated down counts once until
                // the button is let go.
                if (padHeld_.insert(e.button).second) padDown_.insert(e.button);
            } else if (padHeld_.erase(e.button)) {
                padUp_.insert(e.button);
            }
            break;
        case Queued::Kind::Virtual:
            if (e.down) {
                // The button's name travels in the entry's text field.
                if (virtualHeld_.insert(e.text).second) virtualDown_.insert(e.text);
            } else if (virtualHeld_.erase(e.text)) {
                virtualUp_.insert(e.text);
            }
            break;
    }
}

bool Input::GetKey(Key key) const { return held_.count(key) > 0; }
bool Input::GetKeyDown(Key key) const { return down_.count(key) > 0; }
bool Input::GetKeyUp(Key key) const { return up_.count(key) > 0; }

// Shared by the three GetButton queries, which choose the moment by the sets they pass: held, down
// or up. One match among the name's keys or controller buttons is enough, and a name without
// bindings gives false. The maps compare with std::less<>, so a string_view is looked up without
// building a string.
bool Input::BindingHolds(std::string_view name, const std::set<Key>& keys,
                         const std::set<ControllerButton>& buttons) const {
    if (auto it = bindings_.find(name); it != bindings_.end()) {
        for (Key k : it->second) {
            if (keys.count(k)) return true;
        }
    }
    if (auto it = controllerBindings_.find(name); it != controllerBindings_.end()) {
        for (ControllerButton b : it->second) {
            if (buttons.count(b)) return true;
        }
    }
    return false;
}

// A name held by an on-screen control needs no binding, as the virtual set is checked by name
// first.
bool Input::GetButton(std::string_view name) const {
    return virtualHeld_.count(name) > 0 || BindingHolds(name, held_, padHeld_);
}

bool Input::GetButtonDown(std::string_view name) const {
    return virtualDown_.count(name) > 0 || BindingHolds(name, down_, padDown_);
}

bool Input::GetButtonUp(std::string_view name) const {
    return virtualUp_.count(name) > 0 || BindingHolds(name, up_, padUp_);
}

void Input::SetVirtualButton(std::string_view name, bool down) {
    // The name is copied because the view may not outlive the wait in the queue.
    queue_.push_back({Queued::Kind::Virtual, {}, Key::Unknown, std::string(name), down});
}

// Pointer injections are also what PollWindowEvents calls for the mouse, so real and injected
// pointers take the same path from here.
void Input::InjectPointerMove(Vector2 p) {
    queue_.push_back({Queued::Kind::Pointer, {PointerAction::Move, p, {}}, Key::Unknown, {}, false});
}
void Input::InjectPointerDown(Vector2 p) {
    queue_.push_back({Queued::Kind::Pointer, {PointerAction::Down, p, {}}, Key::Unknown, {}, false});
}
void Input::InjectPointerUp(Vector2 p) {
    queue_.push_back({Queued::Kind::Pointer, {PointerAction::Up, p, {}}, Key::Unknown, {}, false});
}
void Input::InjectWheel(Vector2 p, Vector2 steps) {
    queue_.push_back({Queued::Kind::Pointer, {PointerAction::Wheel, p, steps}, Key::Unknown, {}, false});
}
// Queued as a first press, not a repeat; the key stays held over later frames until a matching
// InjectKeyUp.
void Input::InjectKeyDown(Key key) { queue_.push_back({Queued::Kind::KeyDown, {}, key, {}, true}); }
void Input::InjectKeyUp(Key key) { queue_.push_back({Queued::Kind::KeyUp, {}, key, {}, false}); }
// Text is independent of keys: it adds to textInput but marks no key as pressed.
void Input::InjectText(std::string_view utf8) {
    queue_.push_back({Queued::Kind::Text, {}, Key::Unknown, std::string(utf8), false});
}

}  // namespace paso
