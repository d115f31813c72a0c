// The connection screen's watches over the band finder and the activity reader.
#include <gtest/gtest.h>

#include <memory>

#include "BandScene.h"
#include "TempDir.h"
#include "band/ConnectWristband.h"
#include "band/WristbandSearchBehaviour.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

using namespace paso::game;

namespace {

class WristbandSearchBehaviourTest : public ::testing::Test {
protected:
    void Open(BandSimulatorConfig band) {
        scene = std::make_unique<BandScene>(dir.file("data"), PASO_TEST_ASSETS, std::move(band));
        paso::Engine& engine = *scene->engine;
        engine.CreateObject("Content").AddComponent<paso::RectTransform>();
        paso::GameObject& finderObject = engine.CreateObject("WristbandFinder");
        finder = &finderObject.AddComponent<ConnectWristband>();
        finder->wristbandButton = paso::Template{"BandButton", [](paso::GameObject& root) {
                                                     root.AddComponent<paso::RectTransform>();
                                                     root.AddComponent<paso::Button>();
                                                 }};
        finder->content = engine.Find("Content");
        finder->SetEnabled(false);
        paso::GameObject& screenObject = engine.CreateObject("WristbandScreen");
        screen = &screenObject.AddComponent<WristbandSearchBehaviour>();
        screen->title = &engine.CreateObject("Title", &screenObject.transform()).AddComponent<paso::Text>();
        screen->wristbandsPanel = &engine.CreateObject("WristbandsPanel", &screenObject.transform());
        screen->connectingPanel = &engine.CreateObject("ConnectingPanel", &screenObject.transform());
        screen->connectingPanel->SetActive(false);
        for (int i = 0; i < 3; ++i) {
            paso::GameObject& dot = engine.CreateObject("Dot", &screen->connectingPanel->transform());
            dot.SetActive(false);
            screen->dots.push_back(&dot);
        }
        engine.Step();
    }
    std::string Title() const { return screen->title->text; }

    paso::server::test::TempDir dir;
    std::unique_ptr<BandScene> scene;
    ConnectWristband* finder = nullptr;
    WristbandSearchBehaviour* screen = nullptr;
};

TEST_F(WristbandSearchBehaviourTest, TheFindersFirstStatusChangesNothing) {
    BandSimulatorConfig band = BandScene::FastBand();
    band.bands.clear();
    Open(band);
    screen->OpenWristbandsListPanel();
    scene->StepFrames(120);  // four polls
    EXPECT_EQ(Title(), "DISPOSITIVOS DISPONIBLES");
    EXPECT_FALSE(screen->connectingPanel->activeSelf());
    EXPECT_TRUE(screen->wristbandsPanel->activeSelf());
    EXPECT_EQ(screen->dotsAnimationsStarted, 0);
}

TEST_F(WristbandSearchBehaviourTest,
       OneDotsAnimationWhileConnectingAndTheReaderWatchedFiveSecondsAfterTheLink) {
    BandSimulatorConfig band = BandScene::FastBand();
    band.delays.connectMs = 3000;  // many half-second polls of game time pass meanwhile
    Open(band);
    screen->OpenWristbandsListPanel();
    ASSERT_TRUE(scene->StepUntil([&] { return finder->wristbandsButton.size() == 1; }));
    finder->wristbandsButton[0]->Press();
    ASSERT_TRUE(scene->StepUntil([&] { return Title() == "Iniciando conexión."; }));
    EXPECT_TRUE(screen->connectingPanel->activeSelf());
    EXPECT_FALSE(screen->wristbandsPanel->activeSelf());
    ASSERT_TRUE(scene->StepUntil([&] { return !screen->isDisconnected; }));
    const double linked = scene->engine->time().timeAsDouble();
    EXPECT_EQ(screen->dotsAnimationsStarted, 1);
    // No backend here: the pass ends offline, and the screen says so once it reads the stage.
    ASSERT_TRUE(scene->StepUntil([&] { return Title() == "Sin conexión"; }));
    EXPECT_GE(scene->engine->time().timeAsDouble() - linked, 5.0 - 1.0 / 30.0);
    EXPECT_FALSE(screen->connectingPanel->activeSelf());
}

}  // namespace
