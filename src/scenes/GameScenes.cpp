#include "scenes/GameScenes.h"

#include "extras/TimeManager.h"
#include "museum/MedalsHandler.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/Image.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBuilder.h"
#include "profile/AvatarProgressionPanel.h"
#include "scenes/AccountScreens.h"
#include "scenes/AvatarScreen.h"
#include "scenes/DailyRewardPopUp.h"
#include "scenes/DemoCounter.h"
#include "scenes/DemoScenes.h"
#include "scenes/GeneratedLevelScreen.h"
#include "scenes/LevelScreen.h"
#include "scenes/MuseumScreen.h"
#include "scenes/ParentsScreen.h"
#include "scenes/QuizScreen.h"
#include "scenes/RoadmapScreen.h"
#include "scenes/RodiriBossScreen.h"
#include "scenes/ShellSceneKit.h"
#include "scenes/ShopScreen.h"
#include "scenes/ViviredBossScreen.h"
#include "scenes/WristbandScreen.h"
#include "scenes/ZorarizBossScreen.h"
#include "shell/HomeCanvasController.h"
#include "shell/MainCanvasController.h"
#include "shell/ScenesController.h"
#include "shell/TittleScreenBehaviour.h"

namespace paso::game {

using Kit = ShellSceneKit;

namespace {

constexpr const char* kStartScreen = "StartScreen";
constexpr const char* kGameName = "Paso a Paso";

void BuildDemo(paso::Engine& engine) { engine.CreateObject("Counter").AddComponent<DemoCounter>(); }

Text& AddCaption(paso::Transform& parent, std::string name, std::string text, float size, paso::Vector2 at) {
    Text& label =
        UiBuilder::CreateLabel(parent, std::move(name), std::move(text), size, {1600, size * 1.5f}, at);
    label.font = Text::kTitleFont;
    label.color = Kit::kInk;
    return label;
}

void BuildStartScreen(paso::Engine& engine) {
    Kit::AddSharedObjects(engine);
    Kit::AddCamera(engine, Kit::kSky);
    GameObject& canvas = Kit::AddCanvas(engine, "StartCanvas");
    Kit::AddBackground(canvas.transform(), "title_background.svg");
    // Shown while the account is checked.
    GameObject& check = UiBuilder::CreateStretched(canvas.transform(), "AccountValidation");
    Kit::AddTitle(check.transform(), "Title", kGameName, 150, {0, 180});
    UiBuilder::CreateImage(check.transform(), "Loading", paso::Sprite{"art/shell/loading.svg"}, {140, 140},
                           {0, -120});
    AddCaption(check.transform(), "LoadingText", "Cargando…", 56, {0, -250});
    GameObject& progress = AvatarProgressionPanel::Create(canvas.transform());
    GameObject& wristband = WristbandScreen::Create(canvas.transform(), progress);
    GameObject& info = AvatarProgressionPanel::CreateInfo(canvas.transform(), &wristband);
    AccountScreens::Create(canvas.transform(), check, wristband, info);
}

void BuildTitleScreen(paso::Engine& engine) {
    Kit::AddSharedObjects(engine);
    Kit::AddCamera(engine, Kit::kSky);
    GameObject& canvas = Kit::AddCanvas(engine, "Canvas");
    paso::Image& background = Kit::AddBackground(canvas.transform(), "title_background.svg");
    paso::Transform& screen = background.transform();
    // Sized to stay clear of the sun in the picture's top right corner.
    Kit::AddTitle(screen, "Title", kGameName, 140, {0, 255});
    AddCaption(screen, "Subtitle", "¡Camina, duerme bien y juega!", 60, {0, 110}).color = Color::White();

    paso::Image& badge = UiBuilder::CreateImage(
        screen, "PlayBadge", paso::Sprite{"art/shell/button_round.svg"}, {300, 300}, {0, -130});
    UiBuilder::CreateImage(badge.transform(), "Icon", paso::Sprite{"art/shell/icon_play.svg"}, {150, 150},
                           {12, 6})
        .raycastTarget = false;
    auto& title = badge.gameObject().AddComponent<TittleScreenBehaviour>();
    // On a cream pill: the path and the hills behind are too light and too busy for white letters.
    UiBuilder::CreateImage(screen, "TapToPlayPill", paso::Sprite{"art/shell/counter.svg"}, {620, 116},
                           {0, -350})
        .raycastTarget = false;
    Kit::Spoken(AddCaption(screen, "TapToPlay", "Toca para jugar", 64, {0, -348}));

    // The whole screen takes the tap; the badge darkens while the finger is down.
    auto& trigger = background.gameObject().AddComponent<paso::EventTrigger>();
    const paso::Ref<TittleScreenBehaviour> tap(title);
    trigger.onPointerDown.AddListener([tap](const paso::PointerEventData&) {
        if (tap) tap->OnHold();
    });
    trigger.onPointerUp.AddListener([tap](const paso::PointerEventData&) {
        if (tap) tap->OnRelease();
    });
    trigger.onPointerClick.AddListener([tap](const paso::PointerEventData&) {
        if (tap) tap->OnTap();
    });
    // Return and a controller's A play as a tap does, through a button over the badge that takes no
    // taps itself (it has no picture), so the focus highlight has something to ring.
    GameObject& play = UiBuilder::CreateRect(screen, "PlayKey", {300, 300}, {0, -130});
    auto& key = play.AddComponent<paso::Button>();
    key.onClick.AddListener([tap] {
        if (tap) tap->OnTap();
    });
    background.gameObject().AddComponent<paso::Panel>().mainButton = key;
}

void BuildHomeScreen(paso::Engine& engine) {
    Kit::AddSharedObjects(engine);
    Kit::AddCamera(engine, Kit::kSky);
    GameObject& canvas = Kit::AddCanvas(engine, HomeCanvasController::kCanvasName);
    Kit::AddBackground(canvas.transform(), "home_background.svg");
    Kit::AddHomeTopBar(canvas.transform());
    Kit::AddTitle(canvas.transform(), "Title", "¡Hola!", 130, {0, 230});
    paso::Button& play =
        Kit::AddWideButton(canvas.transform(), "PlayButton", "¡A jugar!", "button_wide.svg", {0, 20});
    Kit::BindSceneLoad(play, ScenesController::kRoadmapScreen);
    // Return and a controller's A go to the map; the pop-ups below take the keys while shown.
    canvas.AddComponent<paso::Panel>().mainButton = play;
    // The practice course: the hand-made level, open at any time beside the world map.
    paso::Button& level =
        Kit::AddRoundButton(canvas.transform(), "LevelButton", "icon_play.svg", 150, {370, 20});
    Kit::BindSceneLoad(level, LevelScreen::kSceneName);
    Text& levelCaption = AddCaption(canvas.transform(), "LevelCaption", "Práctica", 44, {370, -86});
    levelCaption.color = Color::White();
    levelCaption.raycastTarget = false;
    paso::Button& museum =
        Kit::AddWideButton(canvas.transform(), "MuseumButton", "Museo", "button_wide_red.svg", {0, -200});
    Kit::BindSceneLoad(museum, ScenesController::kMuseumScreen);
    // A medal waits in the museum: the museum's own "!" on the button's corner.
    MuseumScreen::AddReadyMark(museum.transform(), 96, {215, 50}, [](paso::Engine& e) {
        const auto* medals = e.FindObjectOfType<MedalsHandler>(true);
        return medals && medals->AnyReadyToClaim();
    });
    paso::Button& shop =
        Kit::AddRoundButton(canvas.transform(), "ShopButton", "icon_shop.svg", 150, {470, -200});
    Kit::BindSceneLoad(shop, ShopScreen::kSceneName);
    Text& shopCaption = AddCaption(canvas.transform(), "ShopCaption", "Tienda", 52, {470, -310});
    shopCaption.color = Color::White();
    shopCaption.raycastTarget = false;
    // The avatar editor: the avatar's looks, its energy and its potions.
    paso::Button& avatar =
        Kit::AddRoundButton(canvas.transform(), "AvatarButton", "icon_play.svg", 150, {-660, 230});
    avatar.transform().Find("Icon")->gameObject().GetComponent<paso::Image>()->sprite =
        paso::Sprite{"art/items/icon_avatar.svg"};
    Kit::BindSceneLoad(avatar, AvatarScreen::kSceneName);
    Text& avatarCaption = AddCaption(canvas.transform(), "AvatarCaption", "Mi avatar", 52, {-660, 120});
    avatarCaption.color = Color::White();
    avatarCaption.raycastTarget = false;
    // The server's clock, which the daily gift asks; the first one made lives on across scenes.
    engine.CreateObject("TimeManager").AddComponent<TimeManager>();
    // Before the gift, whose pop-up draws over it.
    QuizScreen::AddHomeButton(canvas.transform());
    DailyRewardPopUp::Create(canvas.transform());
    Kit::AddSettingsPopUp(canvas.transform());
}

// A game screen: the top bar with the home button over a title and the content that later comes.
GameObject& BuildGameScreen(paso::Engine& engine, const char* title) {
    Kit::AddSharedObjects(engine);
    Kit::AddCamera(engine, Kit::kSky);
    GameObject& canvas = Kit::AddCanvas(engine, MainCanvasController::kCanvasName);
    Kit::AddBackground(canvas.transform(), "game_background.svg");
    Kit::AddTitle(canvas.transform(), "Title", title, 120, {0, 300}).color = Kit::kOrange;
    Kit::AddGameTopBar(canvas.transform(), Kit::TopBarButton::Home);
    return canvas;
}

void BuildMuseumScreen(paso::Engine& engine) {
    GameObject& canvas = BuildGameScreen(engine, "Museo");
    MuseumScreen::Create(canvas.transform());
}

// The progress panel on its own, shown at once: the day kept by the profile is converted as the
// scene opens. For testers and tests; players reach the panel from the wristband screen.
void BuildAvatarProgressionScreen(paso::Engine& engine) {
    Kit::AddSharedObjects(engine);
    Kit::AddCamera(engine, Kit::kSky);
    GameObject& canvas = Kit::AddCanvas(engine, "Canvas");
    Kit::AddBackground(canvas.transform(), "title_background.svg");
    AvatarProgressionPanel::Create(canvas.transform()).SetActive(true);
}

}  // namespace

void RegisterGameScenes(paso::Engine& engine) {
    RegisterDemoScenes(engine);
    engine.RegisterScene("Demo", BuildDemo);
    engine.RegisterScene(kStartScreen, BuildStartScreen);
    engine.RegisterScene(ScenesController::kTitleScreen, BuildTitleScreen);
    engine.RegisterScene(ScenesController::kHomeScreen, BuildHomeScreen);
    engine.RegisterScene(ScenesController::kRoadmapScreen, RoadmapScreen::Build);
    engine.RegisterScene(ScenesController::kMuseumScreen, BuildMuseumScreen);
    engine.RegisterScene(LevelScreen::kSceneName, LevelScreen::Build);
    engine.RegisterScene(GeneratedLevelScreen::kSceneName, GeneratedLevelScreen::Build);
    engine.RegisterScene(ShopScreen::kSceneName, ShopScreen::Build);
    engine.RegisterScene(AvatarScreen::kSceneName, AvatarScreen::Build);
    engine.RegisterScene(ParentsScreen::kSceneName, ParentsScreen::Build);
    engine.RegisterScene(QuizScreen::kSceneName, QuizScreen::Build);
    engine.RegisterScene(ViviredBossScreen::kSceneName, ViviredBossScreen::Build);
    engine.RegisterScene(RodiriBossScreen::kSceneName, RodiriBossScreen::Build);
    engine.RegisterScene(ZorarizBossScreen::kSceneName, ZorarizBossScreen::Build);
    engine.RegisterScene("AvatarProgressionScreen", BuildAvatarProgressionScreen);
}

std::string FirstSceneName() { return kStartScreen; }

}  // namespace paso::game
