/*
 * Builds the shared pieces of the app's screens in code: persistent objects, camera, canvas,
 * buttons, counters, top bars and pop-ups. The larger builders are made of the smaller ones: a
 * pop-up or bar creates its rectangle, adds its controller component, fills it through the title,
 * button, row and counter helpers, and stores the results in the controller's fields. Clicks and
 * slider changes are then wired to those controllers through listeners that check their reference
 * before using it. Pop-ups are returned inactive, so whoever opens one has to activate its object.
 * The pause pop-up needs the game's top bar to exist first, because its buttons act on that bar's
 * controller.
 */
#include "scenes/ShellSceneKit.h"

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "account/AccountSessionHandler.h"
#include "account/EnvManager.h"
#include "band/ActivityUploader.h"
#include "museum/MedalsHandler.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/ui/Animator.h"
#include "platform/ui/AnimatorController.h"
#include "platform/ui/Button.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Panel.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBuilder.h"
#include "profile/PlayerDataController.h"
#include "profile/PlayerRanks.h"
#include "shell/ButtonClickSound.h"
#include "shell/DontDestroyOnLoad.h"
#include "shell/HomeCanvasController.h"
#include "shell/MainCanvasController.h"
#include "shell/MusicControl.h"
#include "shell/MusicPlayer.h"
#include "shell/ParentalGate.h"
#include "shell/PopUpPause.h"
#include "shell/PopUpSettings.h"
#include "shell/RepositionButtonObject.h"
#include "shell/ScenesController.h"
#include "shell/SpokenName.h"
#include "shell/SpokenText.h"
#include "shell/VoicePrompts.h"

namespace paso::game {

namespace {

constexpr const char* kArt = "art/shell/";
// How far a pressed button's picture sinks, in canvas units.
constexpr float kPressDepth = -8.0f;

// Callers pass a bare file name: "panel.svg" becomes the sprite path "art/shell/panel.svg". A name
// that already holds the folder would get it twice.
Sprite Art(const std::string& file) { return Sprite{std::string(kArt) + file}; }

// Stretches across the top of its parent at the given height.
void AnchorTop(GameObject& o, float height) {
    // Both anchors lie on the parent's top edge, at its left and right ends, so a width delta of 0
    // means exactly as wide as the parent at any aspect ratio. The pivot on the top edge makes the
    // height extend downwards from there.
    auto* rt = o.GetComponent<RectTransform>();
    rt->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    rt->SetPivot({0.5f, 1.0f});
    rt->SetSizeDelta({0.0f, height});
    rt->SetAnchoredPosition({0.0f, 0.0f});
}

// The button's pictures sink while it is held and come back when the click lands.
void AddPressFeedback(Button& button, GameObject& picture) {
    auto& reposition = button.gameObject().AddComponent<RepositionButtonObject>();
    reposition.objectToReposition.push_back(picture);
    reposition.originalPosY = 0.0f;
    reposition.toPosY = kPressDepth;
    // Both button builders pass through here, so the click sound is attached in this one place and
    // callers need not add it.
    button.gameObject().AddComponent<ButtonClickSound>();
}

// Builds one caption and slider pair and returns the slider, leaving its meaning and listeners to
// the caller. The caption box is 530 wide around -345, so it covers -610 to -80, while the track
// starts at -20 whatever its width.
paso::Slider& AddSettingsRow(Transform& panel, std::string name, std::string caption, float y, float width) {
    // The caption ends short of a switch's handle at its off end, which reaches left of the track.
    Text& label = UiBuilder::CreateLabel(panel, name + "Label", std::move(caption), 52, {530, 76}, {-345, y});
    label.font = Text::kTitleFont;
    label.color = ShellSceneKit::kInk;
    label.alignment = paso::TextAnchor::MiddleLeft;
    // Adding half the width to -20 keeps the left ends of long and short tracks in line: 560 gives
    // a centre of 260 and a right end of 540, 200 gives a centre of 80 and a right end of 180.
    paso::Slider& slider = UiBuilder::CreateSlider(panel, std::move(name), {width, 56}, {-20 + width / 2, y});
    GameObject& slot = slider.gameObject();
    // The parts are found by the child names that the UI builder gives its sliders, and the
    // results are used unchecked, so a renamed child there has to be renamed here too. White
    // replaces the builder's tint so that the artwork keeps its own colours.
    slot.transform().Find("Background")->gameObject().GetComponent<Image>()->sprite = Art("slider_track.svg");
    slot.transform().Find("Background")->gameObject().GetComponent<Image>()->color = Color::White();
    Image* fill = slot.transform().Find("Fill Area/Fill")->gameObject().GetComponent<Image>();
    fill->sprite = Art("slider_fill.svg");
    fill->color = Color::White();
    GameObject& handle = slot.transform().Find("Handle Slide Area/Handle")->gameObject();
    handle.GetComponent<RectTransform>()->SetSizeDelta({96, 40});
    handle.GetComponent<Image>()->sprite = Art("slider_handle.svg");
    handle.GetComponent<Image>()->preserveAspect = true;
    return slider;
}

// The animation moves a child named "Panel", so the pop-up given here must have one. It may be
// created afterwards, as the settings pop-up does.
void AddPopUpAnimation(GameObject& popUp) {
    popUp.AddComponent<paso::Animator>().SetController(ShellSceneKit::PopUpAnimation());
}

}  // namespace

// Returns one controller shared by the pop-ups that use it. It is built on the first call and
// handed out as const, so no pop-up can alter the animation of another.
std::shared_ptr<const paso::AnimatorController> ShellSceneKit::PopUpAnimation() {
    using C = paso::AnimatorController;
    static const auto controller = [] {
        auto c = std::make_shared<C>();
        c->parameters.push_back({PopUpSettings::kHideTrigger, C::ParameterType::Trigger, 0.0f});
        // Gives both axes the same keys so the panel keeps its proportions while it grows or
        // shrinks.
        const auto scale = [](std::vector<C::Keyframe> keys) {
            return std::vector<C::Track>{{"Panel", C::Property::ScaleX, keys},
                                         {"Panel", C::Property::ScaleY, keys}};
        };
        C::Layer layer;
        layer.name = "Base";
        layer.defaultState = PopUpSettings::kShowState;
        // Showing starts at 0.7 of full size, overshoots to 1.05 at 0.14 seconds and settles at
        // 1.0 by 0.2. The last key has to be 1.0, since that is the size the open panel is left
        // at.
        layer.states.push_back({PopUpSettings::kShowState,
                                0.2f,
                                false,
                                1.0f,
                                scale({{0.0f, 0.7f}, {0.14f, 1.05f}, {0.2f, 1.0f}}),
                                {}});
        // Shrinking starts from 1.0, the size at which showing ended, so there is no jump between
        // the two states. The hidden event sits at the end, so a listener hears it only once the
        // panel is down to 0.6.
        layer.states.push_back({"Hiding",
                                0.15f,
                                false,
                                1.0f,
                                scale({{0.0f, 1.0f}, {0.15f, 0.6f}}),
                                {{1.0f, PopUpSettings::kHiddenEvent}}});
        // The hide trigger is the single way out of the show state, and no transition leads back
        // from hiding.
        layer.transitions.push_back({PopUpSettings::kShowState,
                                     "Hiding",
                                     {{PopUpSettings::kHideTrigger, C::ConditionMode::If, 0.0f}},
                                     {}});
        c->layers.push_back(std::move(layer));
        return std::shared_ptr<const C>(c);
    }();
    return controller;
}

// Creates the five service objects under one holder, which is what is kept across scene changes,
// and then the music and voice objects outside that holder.
void ShellSceneKit::AddSharedObjects(paso::Engine& engine) {
    GameObject& holder = engine.CreateObject("SharedObjects");
    GameObject& profile = engine.CreateObject("PlayerData", &holder.transform());
    profile.AddComponent<PlayerRanks>();
    profile.AddComponent<PlayerDataController>();
    // Each of the five children is switched off as soon as its components are added, and is then
    // handed to the keeper through its script list.
    profile.SetActive(false);
    GameObject& scenes = engine.CreateObject("ScenesController", &holder.transform());
    scenes.AddComponent<ScenesController>();
    scenes.SetActive(false);
    GameObject& account = engine.CreateObject("Account", &holder.transform());
    account.AddComponent<EnvManager>();
    account.AddComponent<AccountSessionHandler>();
    account.SetActive(false);
    // The medal evaluator, which the scene loader asks before the museum opens; it reads the profile.
    GameObject& medals = engine.CreateObject("Medals", &holder.transform());
    medals.AddComponent<MedalsHandler>();
    medals.SetActive(false);
    GameObject& activity = engine.CreateObject("Activity", &holder.transform());
    activity.AddComponent<ActivityUploader>();
    activity.SetActive(false);
    // The order of this list counts, not the order in which the objects were created above: the
    // profile was created first but stands second here, after the account. A new service needs an
    // entry at the place its dependencies allow.
    auto& keep = holder.AddComponent<DontDestroyOnLoad>();
    // The environment comes first: the account and the profile read the backend's address from it;
    // the activity journal applies its days to the profile.
    keep.scripts = {account, profile, medals, scenes, activity};

    engine.CreateObject("Music").AddComponent<MusicPlayer>();
    engine.CreateObject("Voice").AddComponent<VoicePrompts>();
}

// Places the camera 10 units in front of the scene plane. An orthographic size of 5 is half the
// visible height, so the view is 10 world units tall, and at 16:9 about 17.8 wide.
GameObject& ShellSceneKit::AddCamera(paso::Engine& engine, Color background) {
    GameObject& o = engine.CreateObject("Main Camera");
    o.SetTag("MainCamera");
    o.transform().SetPosition({0.0f, 0.0f, -10.0f});
    auto& camera = o.AddComponent<paso::Camera>();
    camera.orthographicSize = 5.0f;
    camera.backgroundColor = background;
    return o;
}

GameObject& ShellSceneKit::AddCanvas(paso::Engine& engine, std::string name) {
    GameObject& canvas = UiBuilder::CreateCanvas(engine, std::move(name));
    // Screens are laid out at 16:9; on 4:3 and 21:9 they stay whole instead of losing their sides or
    // their top and bottom.
    canvas.GetComponent<paso::Canvas>()->expand = true;
    // A scene may build several canvases, but they share one event object: the first call creates
    // it and later calls find it.
    if (!engine.FindObjectOfType<paso::EventSystem>(true)) UiBuilder::CreateEventSystem(engine);
    return canvas;
}

Image& ShellSceneKit::AddBackground(Transform& canvas, const std::string& sprite) {
    GameObject& o = UiBuilder::CreateStretched(canvas, "Background");
    auto& image = o.AddComponent<Image>();
    image.sprite = Art(sprite);
    return image;
}

// Draws the text twice, creating the shadow first and the title after it, offset by 6 and 8 units.
// Only the title is marked as spoken, so the words are not said twice. The shadow keeps its own
// copy of the text, so changing the returned label does not change the shadow.
Text& ShellSceneKit::AddTitle(Transform& parent, std::string name, std::string text, float fontSize,
                              Vector2 position) {
    // The box height follows the font size: a size of 70 gives 1700 by 112. Name and text are
    // copied here because the title below moves from them.
    Text& shadow = UiBuilder::CreateLabel(parent, name + "Shadow", text, fontSize, {1700, fontSize * 1.6f},
                                          {position.x + 6, position.y - 8});
    shadow.font = Text::kTitleFont;
    shadow.color = Color{0.1f, 0.1f, 0.3f, 0.35f};
    Text& title = UiBuilder::CreateLabel(parent, std::move(name), std::move(text), fontSize,
                                         {1700, fontSize * 1.6f}, position);
    title.font = Text::kTitleFont;
    title.color = Color::White();
    return Spoken(title);
}

// Can be called again on a label that is already spoken: the existing component is reused and only
// its cue changes. That lets a caller give a title a different cue after AddTitle has set the
// default one.
Text& ShellSceneKit::Spoken(Text& label, paso::VoiceChannel::Cue cue) {
    auto* spoken = label.GetComponent<SpokenText>();
    if (!spoken) spoken = &label.gameObject().AddComponent<SpokenText>();
    spoken->cue = cue;
    return label;
}

// The icon is half the button's size, so a button of 130 carries a picture of 65. The position is
// measured from the given anchor of the parent, which is its centre by default.
Button& ShellSceneKit::AddRoundButton(Transform& parent, std::string name, const std::string& icon,
                                      float size, Vector2 position, Vector2 anchor) {
    GameObject& o = UiBuilder::CreateRect(parent, std::move(name), {size, size}, position, anchor);
    auto& image = o.AddComponent<Image>();
    image.sprite = Art("button_round.svg");
    auto& button = o.AddComponent<Button>();
    Image& picture = UiBuilder::CreateImage(o.transform(), "Icon", Art(icon), {size * 0.5f, size * 0.5f});
    // The icon lies over the button, so it must not take the touches meant for the button itself.
    picture.raycastTarget = false;
    AddPressFeedback(button, picture.gameObject());
    static const std::map<std::string, std::string, std::less<>> kIconWords = {
        {"icon_close.svg", "Cerrar"},
        {"icon_settings.svg", "Ajustes"},
        {"icon_home.svg", "Inicio"},
        {"icon_pause.svg", "Pausa"}};
    // An icon outside the table gets no spoken name here, so its caller has to give one through
    // SpokenAs. The lookup uses the exact file name, and a renamed icon file needs its table entry
    // renamed as well.
    if (const auto word = kIconWords.find(icon); word != kIconWords.end()) SpokenAs(button, word->second);
    return button;
}

// Keeps a single name component per button: a second call replaces the word, which also lets a
// caller override the one chosen from the icon.
Button& ShellSceneKit::SpokenAs(Button& button, std::string word) {
    auto* name = button.GetComponent<SpokenName>();
    if (!name) name = &button.gameObject().AddComponent<SpokenName>();
    name->text = std::move(word);
    return button;
}

// The size is fixed at 480 by 150, and a caller that needs a smaller button scales the result. The
// visible caption sinks on a press, as the icon does on a round button.
Button& ShellSceneKit::AddWideButton(Transform& parent, std::string name, std::string label,
                                     const std::string& sprite, Vector2 position) {
    GameObject& o = UiBuilder::CreateRect(parent, std::move(name), {480, 150}, position);
    auto& image = o.AddComponent<Image>();
    image.sprite = Art(sprite);
    auto& button = o.AddComponent<Button>();
    Text& caption = UiBuilder::CreateLabel(o.transform(), "Text", std::move(label), 60, {440, 120}, {0, 4});
    caption.font = Text::kTitleFont;
    caption.color = Color::White();
    AddPressFeedback(button, caption.gameObject());
    return button;
}

void ShellSceneKit::BindSceneLoad(Button& button, const std::string& sceneName) {
    paso::Engine& engine = button.engine();
    // The loader is looked up at the moment of the click, not when the button is built, because
    // the copy that survives scene changes may not be the one created with this scene. Without a
    // loader the click does nothing. The scene name is captured by value, as the caller's string
    // may be gone by then.
    button.onClick.AddListener([&engine, sceneName] {
        if (auto* scenes = engine.FindObjectOfType<ScenesController>()) scenes->Load(sceneName);
    });
}

// The anchor is the middle of the parent's left edge, so x counts from that edge. With a width of
// 300, counters at 200 and 540 cover 50 to 350 and 390 to 690, leaving 40 units between them.
Text& ShellSceneKit::AddCounter(Transform& parent, std::string name, const std::string& icon,
                                Vector2 position) {
    GameObject& o = UiBuilder::CreateRect(parent, std::move(name), {300, 96}, position, {0.0f, 0.5f});
    o.AddComponent<Image>().sprite = Art("counter.svg");
    // The icon is 92 wide around -120 and reaches to -166, 16 units past the pill's left end at
    // -150, so it overhangs on purpose of these numbers. The value's box begins at -65, clear of
    // the icon's right side at -74.
    UiBuilder::CreateImage(o.transform(), "Icon", Art(icon), {92, 92}, {-120, 4}).raycastTarget = false;
    Text& value = UiBuilder::CreateLabel(o.transform(), "Value", "0", 56, {190, 90}, {30, 2});
    value.font = Text::kTitleFont;
    value.color = kInk;
    return value;
}

// Builds the gate as a dimmed layer over the whole canvas and fills in the controller's fields.
// The question and warning labels start empty, so their text has to be set while the gate is in
// use.
ParentalGate& ShellSceneKit::AddParentalGate(Transform& canvas) {
    GameObject& root = UiBuilder::CreateStretched(canvas, "ParentalGate");
    root.AddComponent<Image>().color = Color{0.05f, 0.05f, 0.2f, 0.7f};
    auto& gate = root.AddComponent<ParentalGate>();
    Image& panel = UiBuilder::CreateImage(root.transform(), "Panel", Art("panel.svg"), {1000, 640}, {0, 0});
    AddTitle(panel.transform(), "Title", "Solo para mayores", 70, {0, 250});
    Text& question = UiBuilder::CreateLabel(panel.transform(), "Question", "", 60, {900, 100}, {0, 110});
    question.font = Text::kTitleFont;
    question.color = kInk;
    question.alignment = paso::TextAnchor::MiddleCenter;
    gate.question = question;
    InputField& answer =
        UiBuilder::CreateInputField(panel.transform(), "Answer", "Respuesta", {420, 110}, {0, -10});
    // Three characters are all that can be typed, so the expected answer may not be longer than
    // that.
    answer.characterLimit = 3;
    gate.answer = answer;
    Text& warning = UiBuilder::CreateLabel(panel.transform(), "Warning", "", 38, {900, 60}, {0, -110});
    warning.color = Color::FromBytes(198, 40, 40);
    warning.alignment = paso::TextAnchor::MiddleCenter;
    gate.warning = warning;
    gate.enterButton =
        AddWideButton(panel.transform(), "EnterButton", "Entrar", "button_wide.svg", {0, -225});
    gate.closeButton = AddRoundButton(panel.transform(), "CloseButton", "icon_close.svg", 130, {440, 260});
    auto& keys = root.AddComponent<paso::Panel>();
    // The keyboard goes through the same two buttons as touch, so the enter and close listeners
    // cover both.
    keys.mainButton = gate.enterButton;
    keys.cancelButton = gate.closeButton;
    root.SetActive(false);
    return gate;
}

// Builds the settings window and, beside it on the same canvas, the parental gate, so a caller
// must not add a second gate for it. Music and sound sliders report to the music control, while
// the others report to the pop-up.
PopUpSettings& ShellSceneKit::AddSettingsPopUp(Transform& canvas) {
    GameObject& root = UiBuilder::CreateStretched(canvas, "PopUpSettings");
    root.AddComponent<Image>().color = Color{0.05f, 0.05f, 0.2f, 0.55f};
    AddPopUpAnimation(root);
    auto& popUp = root.AddComponent<PopUpSettings>();
    auto& music = root.AddComponent<MusicControl>();

    // One column of rows, 84 units apart, so every control stays in reach of a child's thumb and the
    // focus walks them top to bottom. The slots, by their y: 290 music, 206 sounds, 122 voice on/off,
    // 38 voice volume, -46 notifications, -130 jump assist, -214 one-button play, -298 large text.
    Image& panel = UiBuilder::CreateImage(root.transform(), "Panel", Art("panel.svg"), {1400, 1000}, {0, 0});
    AddTitle(panel.transform(), "Title", "Ajustes", 76, {0, 415});
    popUp.musicSlider = AddSettingsRow(panel.transform(), "MusicSlider", "Música", 290, 560);
    popUp.soundSlider = AddSettingsRow(panel.transform(), "SoundSlider", "Sonidos", 206, 560);
    popUp.voiceSlider = AddSettingsRow(panel.transform(), "VoiceSlider", "Voz", 122, 200);
    // The 200-unit rows are on/off switches, and the 560-unit rows are continuous levels. A new
    // switch needs both the short width and this flag.
    popUp.voiceSlider->actsAsSwitch = true;
    popUp.voiceVolumeSlider =
        AddSettingsRow(panel.transform(), "VoiceVolumeSlider", "Volumen de la voz", 38, 560);
    popUp.notificationsSlider = AddSettingsRow(panel.transform(), "NotificationsSlider", "Avisos", -46, 200);
    popUp.notificationsSlider->actsAsSwitch = true;
    popUp.jumpAssistSlider =
        AddSettingsRow(panel.transform(), "JumpAssistSlider", "Ayuda para saltar", -130, 200);
    popUp.jumpAssistSlider->actsAsSwitch = true;
    popUp.oneButtonSlider = AddSettingsRow(panel.transform(), "OneButtonSlider", "Un solo botón", -214, 200);
    popUp.oneButtonSlider->actsAsSwitch = true;
    popUp.textSizeSlider = AddSettingsRow(panel.transform(), "TextSizeSlider", "Letra grande", -298, 200);
    popUp.textSizeSlider->actsAsSwitch = true;
    popUp.notificationsActive = Art("switch_on.svg");
    popUp.notificationsInactive = Art("switch_off.svg");
    // The close button is 130 wide around (640, 440), so it pokes 5 units past the panel's corner
    // at (700, 500).
    popUp.exitButton = AddRoundButton(panel.transform(), "ExitButton", "icon_close.svg", 130, {640, 440});
    // For grown-ups, behind a sum: the day-by-day activity, the data export and the account's deletion.
    Button& parents =
        AddWideButton(panel.transform(), "ParentsButton", "Para padres", "button_wide_red.svg", {0, -385});
    // At 0.6 the button measures 288 by 90 and covers y from -430 to -340. At full size it would
    // reach up to -310 and run into the large text row, whose caption box ends at -336.
    parents.transform().SetLocalScale({0.6f, 0.6f, 1.0f});
    // The gate is a sibling of the pop-up, not its child, and is created after it. The click only
    // switches the gate on, leaving the settings window open behind it.
    const paso::Ref<ParentalGate> gate(AddParentalGate(canvas));
    parents.onClick.AddListener([gate] {
        if (gate) gate->gameObject().SetActive(true);
    });
    auto& keys = root.AddComponent<paso::Panel>();
    // Confirm and cancel both close the window: settings have no separate accept step, because
    // each slider reports its change at once.
    keys.mainButton = popUp.exitButton;
    keys.cancelButton = popUp.exitButton;

    const paso::Ref<MusicControl> control(music);
    const paso::Ref<PopUpSettings> self(popUp);
    // These two listeners pass the slider's new value straight on. The ones below ignore it and
    // call an update method on the pop-up, which holds the sliders in its own fields.
    popUp.musicSlider->onValueChanged.AddListener([control](float v) {
        if (control) control->SetLevel(v);
    });
    popUp.soundSlider->onValueChanged.AddListener([control](float v) {
        if (control) control->SetSounds(v);
    });
    popUp.notificationsSlider->onValueChanged.AddListener([self](float) {
        if (self) self->UpdateNotificationsHandel();
    });
    popUp.jumpAssistSlider->onValueChanged.AddListener([self](float) {
        if (self) self->UpdateJumpAssist();
    });
    popUp.voiceSlider->onValueChanged.AddListener([self](float) {
        if (self) self->UpdateVoice();
    });
    popUp.voiceVolumeSlider->onValueChanged.AddListener([self](float) {
        if (self) self->UpdateVoiceVolume();
    });
    popUp.oneButtonSlider->onValueChanged.AddListener([self](float) {
        if (self) self->UpdateOneButton();
    });
    popUp.textSizeSlider->onValueChanged.AddListener([self](float) {
        if (self) self->UpdateTextSize();
    });
    root.SetActive(false);
    return popUp;
}

// The pop-up only holds the buttons; resuming and quitting are carried out by the top bar's
// controller, which therefore has to be built before this is called.
PopUpPause& ShellSceneKit::AddPausePopUp(Transform& canvas, MainCanvasController& topBar) {
    GameObject& root = UiBuilder::CreateRect(canvas, "PopUpPause", {1920, 1080});
    root.AddComponent<Image>().color = Color{0.05f, 0.05f, 0.2f, 0.6f};
    // No animation: the animator runs on game time, which the pause stops.
    auto& popUp = root.AddComponent<PopUpPause>();
    Image& panel = UiBuilder::CreateImage(root.transform(), "Panel", Art("panel.svg"), {900, 680}, {0, 0});
    AddTitle(panel.transform(), "Title", "Pausa", 76, {0, 265});
    popUp.resumeButton =
        AddWideButton(panel.transform(), "ResumeButton", "Seguir", "button_wide.svg", {0, 40});
    popUp.quitButton =
        AddWideButton(panel.transform(), "QuitButton", "Salir", "button_wide_red.svg", {0, -160});
    auto& keys = root.AddComponent<paso::Panel>();
    keys.mainButton = popUp.resumeButton;
    // Cancel resumes the game instead of quitting, so pressing Escape in the pause window cannot
    // end a round.
    keys.cancelButton = popUp.resumeButton;
    const paso::Ref<MainCanvasController> bar(topBar);
    popUp.resumeButton->onClick.AddListener([bar] {
        if (bar) bar->OnResume();
    });
    popUp.quitButton->onClick.AddListener([bar] {
        if (bar) bar->OnQuitGame();
    });
    root.SetActive(false);
    return popUp;
}

// All three corner buttons are created whichever one is wanted, and the flags tell the controller
// which to show. The key panel goes on the canvas object, not on the bar.
MainCanvasController& ShellSceneKit::AddGameTopBar(Transform& canvas, TopBarButton shown) {
    GameObject& bar = UiBuilder::CreateStretched(canvas, "TopBar");
    AnchorTop(bar, 170);
    auto& controller = bar.AddComponent<MainCanvasController>();
    controller.coins = AddCounter(bar.transform(), "Coins", "icon_coin.svg", {200, -10});
    controller.gems = AddCounter(bar.transform(), "Gems", "icon_gem.svg", {540, -10});
    // The corner buttons hang from the middle of the bar's right edge and share one place, 110
    // units in, which leaves 45 units between a 130-unit button and the edge. Since they overlap
    // exactly, only one should be flagged on.
    const Vector2 corner{1.0f, 0.5f};
    controller.settingsButton =
        AddRoundButton(bar.transform(), "SettingsButton", "icon_settings.svg", 130, {-110, -10}, corner);
    controller.homeButton =
        AddRoundButton(bar.transform(), "HomeButton", "icon_home.svg", 130, {-110, -10}, corner);
    controller.pauseButton =
        AddRoundButton(bar.transform(), "PauseButton", "icon_pause.svg", 130, {-110, -10}, corner);
    controller.isSettingsButtonActive = shown == TopBarButton::Settings;
    controller.isHomeButtonActive = shown == TopBarButton::Home;
    controller.isPauseButtonActive = shown == TopBarButton::Pause;
    // Escape does what the shown corner button does when it leaves the screen: home, or pause.
    auto& keys = canvas.gameObject().AddComponent<paso::Panel>();
    // With the settings button shown neither condition holds, so no cancel button is assigned and
    // Escape has nothing to press through this panel.
    if (shown == TopBarButton::Home) keys.cancelButton = controller.homeButton;
    if (shown == TopBarButton::Pause) keys.cancelButton = controller.pauseButton;
    keys.directionalFocus = shown != TopBarButton::Pause;
    return controller;
}

// Uses the same counter and corner positions as the game's top bar, so they stay put when the
// player moves between screens; a change to one bar's layout belongs in both. No key panel is
// added here.
HomeCanvasController& ShellSceneKit::AddHomeTopBar(Transform& canvas) {
    GameObject& bar = UiBuilder::CreateStretched(canvas, "TopBar");
    AnchorTop(bar, 170);
    auto& controller = bar.AddComponent<HomeCanvasController>();
    controller.coins = AddCounter(bar.transform(), "Coins", "icon_coin.svg", {200, -10});
    controller.gems = AddCounter(bar.transform(), "Gems", "icon_gem.svg", {540, -10});
    controller.settingsButton = AddRoundButton(bar.transform(), "SettingsButton", "icon_settings.svg", 130,
                                               {-110, -10}, {1.0f, 0.5f});
    return controller;
}

}  // namespace paso::game
