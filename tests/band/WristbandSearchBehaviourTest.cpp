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

// Builds the connection screen by hand around a simulated band, since no authored scene supplies
// its panels and texts. A test calls Open first, because finder and screen are null until then,
// and afterwards steps the scene and reads the title, the panels and the animation counter.
class WristbandSearchBehaviourTest : public ::testing::Test {
protected:
    void Open(BandSimulatorConfig band) {
        scene = std::make_unique<BandScene>(dir.file("data"), PASO_TEST_ASSETS, std::move(band));
        paso::Engine& engine = *scene->engine;
        engine.CreateObject("Content").AddComponent<paso::RectTransform>();
        paso::GameObject& finderObject = engine.CreateObject("WristbandFinder");
        finder = &finderObject.AddComponent<ConnectWristband>();
        // Stands in for the list's button prefab: the finder needs a Button to press and a
        // RectTransform to place.
        finder->wristbandButton = paso::Template{"BandButton", [](paso::GameObject& root) {
                                                     root.AddComponent<paso::RectTransform>();
                                                     root.AddComponent<paso::Button>();
                                                 }};
        finder->content = engine.Find("Content");
        // Disabled before the first frame, so the search does not begin until the screen is opened
        // by the test.
        finder->SetEnabled(false);
        paso::GameObject& screenObject = engine.CreateObject("WristbandScreen");
        screen = &screenObject.AddComponent<WristbandSearchBehaviour>();
        screen->title = &engine.CreateObject("Title", &screenObject.transform()).AddComponent<paso::Text>();
        screen->wristbandsPanel = &engine.CreateObject("WristbandsPanel", &screenObject.transform());
        screen->connectingPanel = &engine.CreateObject("ConnectingPanel", &screenObject.transform());
        // Hidden at the start, so a test that finds this panel active knows the screen itself
        // showed it.
        screen->connectingPanel->SetActive(false);
        for (int i = 0; i < 3; ++i) {
            paso::GameObject& dot = engine.CreateObject("Dot", &screen->connectingPanel->transform());
            dot.SetActive(false);
            screen->dots.push_back(&dot);
        }
        // The first frame runs after the references above are set, so components that start in it
        // find their panels, title and dots.
        engine.Step();
    }
    std::string Title() const { return screen->title->text; }

    // Declared before scene, so it is destroyed after it: the data folder outlives the scene that
    // uses it.
    paso::server::test::TempDir dir;
    std::unique_ptr<BandScene> scene;
    ConnectWristband* finder = nullptr;
    WristbandSearchBehaviour* screen = nullptr;
};

TEST_F(WristbandSearchBehaviourTest, TheFindersFirstStatusChangesNothing) {
    BandSimulatorConfig band = BandScene::FastBand();
    // With no bands to find, the finder has no connection to report, and the screen must stay as
    // it was opened.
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
    // At two polls a second, 3000 ms spans about six polls. An animation started by each of them
    // would bring the counter to about six instead of one.
    band.delays.connectMs = 3000;  // many half-second polls of game time pass meanwhile
    Open(band);
    screen->OpenWristbandsListPanel();
    // The button appears once the search has found the band, so the press has to wait for it.
    ASSERT_TRUE(scene->StepUntil([&] { return finder->wristbandsButton.size() == 1; }));
    finder->wristbandsButton[0]->Press();
    ASSERT_TRUE(scene->StepUntil([&] { return Title() == "Iniciando conexión."; }));
    EXPECT_TRUE(screen->connectingPanel->activeSelf());
    EXPECT_FALSE(screen->wristbandsPanel->activeSelf());
    ASSERT_TRUE(scene->StepUntil([&] { return !screen->isDisconnected; }));
    // Taken on the frame where the link is first seen; the five-second wait below is measured from
    // here.
    const double linked = scene->engine->time().timeAsDouble();
    EXPECT_EQ(screen->dotsAnimationsStarted, 1);
    // No backend here: the pass ends offline, and the screen says so once it reads the stage.
    ASSERT_TRUE(scene->StepUntil([&] { return Title() == "Sin conexión"; }));
    // The link and the title are both noticed between frames, so one frame of 1/30 s is allowed:
    // the least accepted wait is about 4.97 s.
    EXPECT_GE(scene->engine->time().timeAsDouble() - linked, 5.0 - 1.0 / 30.0);
    EXPECT_FALSE(screen->connectingPanel->activeSelf());
}

}  // namespace

// Each message shows the buttons it offers in one row: a lone one in the middle, two side by side.
// Retry and play-on used to be placed at fixed spots that overlapped when shown together.
TEST_F(WristbandSearchBehaviourTest, AMessagesButtonsShareTheRowWithoutOverlapping) {
    Open(BandScene::FastBand());
    paso::Engine& engine = *scene->engine;
    // Open leaves the message panel and its buttons out, so this test adds them before it calls
    // ShowMessage.
    paso::GameObject& message = engine.CreateObject("MessagePanel", &screen->gameObject().transform());
    screen->messagePanel = &message;
    // x is the authored place of the button. Play-on starts at 0, between the other two, so it has
    // to move to share the row with retry.
    const auto addButton = [&](const char* name, float x) {
        paso::GameObject& o = engine.CreateObject(name, &message.transform());
        o.AddComponent<paso::RectTransform>().SetAnchoredPosition({x, -290.0f});
        return paso::Ref<paso::Button>(o.AddComponent<paso::Button>());
    };
    screen->retryButton = addButton("Retry", -330.0f);
    screen->otherBandButton = addButton("OtherBand", 330.0f);
    screen->playOnButton = addButton("PlayOn", 0.0f);
    const auto x = [](const paso::Ref<paso::Button>& b) {
        return b->GetComponent<paso::RectTransform>()->anchoredPosition().x;
    };
    // The first three fields choose the buttons to show and the last three give the expected x.
    // The number for a button that is not shown is a filler and is not compared.
    struct Case {
        bool retry, otherBand, playOn;
        float retryX, otherBandX, playOnX;
    } cases[] = {
        {true, true, false, -330.0f, 330.0f, 0.0f},
        {false, false, true, -330.0f, 330.0f, 0.0f},
        {true, false, true, -330.0f, 330.0f, 330.0f},
    };
    // The cases share the same buttons, so a place set by one carries over to the next: play-on
    // stands at 0 after the second case and must reach 330 in the third, beside retry at -330.
    for (const Case& c : cases) {
        screen->ShowMessage("Título", "Texto", c.retry, c.otherBand, c.playOn);
        if (c.retry) {
            EXPECT_FLOAT_EQ(x(screen->retryButton), c.retryX) << c.playOn;
        }
        if (c.otherBand) {
            EXPECT_FLOAT_EQ(x(screen->otherBandButton), c.otherBandX);
        }
        if (c.playOn) {
            EXPECT_FLOAT_EQ(x(screen->playOnButton), c.playOnX) << c.retry;
        }
        // Checked in each case, so play-on must also be hidden when a message does not offer it,
        // as in the first.
        EXPECT_EQ(screen->playOnButton->gameObject().activeSelf(), c.playOn);
    }
}
