#pragma once

#include <memory>
#include <string>

#include "platform/Vector2.h"
#include "platform/ui/Color.h"
#include "platform/ui/VoiceChannel.h"

namespace paso {
struct AnimatorController;
class Button;
class Engine;
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace paso

namespace paso::game {

class HomeCanvasController;
class MainCanvasController;
class ParentalGate;
class PopUpPause;
class PopUpSettings;

// The pieces every screen of the app is assembled from, in the look docs/art.md describes: the
// shared objects, the camera, a canvas, backgrounds, buttons, counters, the top bars and pop-ups.
// Positions are anchored positions in canvas units (1920×1080 reference pixels, y up).
class ShellSceneKit {
public:
    // The palette.
    static constexpr paso::Color kInk = paso::Color::FromBytes(43, 45, 66);
    static constexpr paso::Color kSky = paso::Color::FromBytes(79, 195, 247);
    static constexpr paso::Color kCream = paso::Color::FromBytes(255, 248, 231);
    static constexpr paso::Color kOrange = paso::Color::FromBytes(255, 138, 61);

    // The holder of the environment, the session tokens, the profile, the rank table and the scene
    // loader, and the music player. Every
    // scene carries them so it can be opened on its own; the first copies survive scene changes.
    static void AddSharedObjects(paso::Engine& engine);
    static paso::GameObject& AddCamera(paso::Engine& engine, paso::Color background);
    // A canvas with the event object beside it.
    static paso::GameObject& AddCanvas(paso::Engine& engine, std::string name);

    static paso::Image& AddBackground(paso::Transform& canvas, const std::string& sprite);
    // A title label in the title font with a soft shadow, said aloud as it shows.
    static paso::Text& AddTitle(paso::Transform& parent, std::string name, std::string text, float fontSize,
                                paso::Vector2 position);
    // Marks a label that is said aloud as it shows and whenever its text changes while shown: a
    // window's message, an instruction, a warning, an error (docs/voice.md).
    static paso::Text& Spoken(paso::Text& label,
                              paso::VoiceChannel::Cue cue = paso::VoiceChannel::Cue::CutOff);
    // A round orange button with a white icon child named "Icon". The pictures that always mean one
    // thing (the cross, the gear, the house, the pause bars) give the button its spoken name.
    static paso::Button& AddRoundButton(paso::Transform& parent, std::string name, const std::string& icon,
                                        float size, paso::Vector2 position,
                                        paso::Vector2 anchor = {0.5f, 0.5f});
    // The word a button without a caption says when it takes the focus.
    static paso::Button& SpokenAs(paso::Button& button, std::string word);
    // A wide pill button with a label child named "Text".
    static paso::Button& AddWideButton(paso::Transform& parent, std::string name, std::string label,
                                       const std::string& sprite, paso::Vector2 position);
    // The button opens the scene through the scene loader.
    static void BindSceneLoad(paso::Button& button, const std::string& sceneName);
    // A counter pill with an icon; the returned label, named "Value", shows the amount.
    static paso::Text& AddCounter(paso::Transform& parent, std::string name, const std::string& icon,
                                  paso::Vector2 position);

    static PopUpSettings& AddSettingsPopUp(paso::Transform& canvas);
    // The pop-ups' animation: the child "Panel" pops in at "Show", and the trigger "Hide" shrinks it
    // away, ending with the event "OnHidden".
    static std::shared_ptr<const paso::AnimatorController> PopUpAnimation();
    // The grown-up check that opens the parent's area; the settings pop-up adds it.
    static ParentalGate& AddParentalGate(paso::Transform& canvas);
    static PopUpPause& AddPausePopUp(paso::Transform& canvas, MainCanvasController& topBar);
    enum class TopBarButton { Settings, Home, Pause };
    // The game screens' top bar: counters and the three buttons, of which `shown` is flagged on.
    static MainCanvasController& AddGameTopBar(paso::Transform& canvas, TopBarButton shown);
    static HomeCanvasController& AddHomeTopBar(paso::Transform& canvas);
};

}  // namespace paso::game
