// Band discovery and connection against the band simulator, with the callbacks on its thread.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "BandScene.h"
#include "TempDir.h"
#include "band/ConnectWristband.h"
#include "band/WristbandConnectButtonController.h"
#include "band/WristbandDataController.h"
#include "platform/Files.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

using namespace paso::game;

namespace {

constexpr float kButtonHeight = 80.0f;

// The text sits on a child object, so the tests read it with GetComponentInChildren. The fixed
// height matters: the layout test expects positions and content height in multiples of it.
paso::Template BandButton() {
    return paso::Template{"BandButton", [](paso::GameObject& root) {
                              root.AddComponent<paso::RectTransform>().SetSize({400.0f, kButtonHeight});
                              root.AddComponent<paso::Button>();
                              paso::GameObject& label =
                                  root.engine().CreateObject("Label", &root.transform());
                              label.AddComponent<paso::RectTransform>();
                              label.AddComponent<paso::Text>();
                          }};
}

class ConnectWristbandTest : public ::testing::Test {
protected:
    // Order matters here. A stored address is written to the profile and saved before
    // ConnectWristband is added, so the component finds it from its first frame; an empty one
    // leaves the profile untouched. The template and the content are assigned before the first
    // step for the same reason. The content starts with height 0, so any height seen later comes
    // from the buttons.
    void Open(BandSimulatorConfig band, const std::string& storedAddress = "") {
        scene = std::make_unique<BandScene>(dir.file("data"), PASO_TEST_ASSETS, std::move(band));
        if (!storedAddress.empty()) {
            scene->profile->UpdateUserWristBandMac(storedAddress);
            scene->profile->SavePlayerData();
        }
        content = &scene->engine->CreateObject("Content");
        content->AddComponent<paso::RectTransform>().SetSize({400.0f, 0.0f});
        paso::GameObject& finder = scene->engine->CreateObject("WristbandFinder");
        connect = &finder.AddComponent<ConnectWristband>();
        connect->wristbandButton = BandButton();
        connect->content = content;
        scene->Step();
    }

    // Collects in child order, which the tests rely on when they index the result, and skips
    // children without a Button. The pointers belong to the scene.
    std::vector<paso::Button*> Buttons() const {
        std::vector<paso::Button*> out;
        for (paso::Transform* child : content->transform().children()) {
            if (auto* b = child->gameObject().GetComponent<paso::Button>()) out.push_back(b);
        }
        return out;
    }

    // Declared ahead of the scene so that it is destroyed after it, once the engine has shut down.
    paso::server::test::TempDir dir;
    std::unique_ptr<BandScene> scene;
    paso::GameObject* content = nullptr;
    ConnectWristband* connect = nullptr;
};

// The addresses end in EE:FF and 55:66, so the two labels differ in their address part as well as
// in the name.
BandSimulatorConfig TwoBands() {
    BandSimulatorConfig band = BandScene::FastBand();
    band.bands = {{"ZR Ana", "AA:BB:CC:DD:EE:FF"}, {"ZR Luis", "11:22:33:44:55:66"}};
    return band;
}

// A full address has 17 characters, so the label drops the first 12 and keeps EE:FF. With five or
// fewer characters there is nothing to drop.
TEST(WristbandConnectButtonControllerTest, LabelEndsWithTheLastFiveCharactersOfTheAddress) {
    struct {
        const char* address;
        const char* label;
    } cases[] = {
        {"AA:BB:CC:DD:EE:FF", "ZR -  M: EE:FF"},
        {"EE:FF", "ZR -  M: EE:FF"},
        {"F", "ZR -  M: F"},  // shorter than five: the whole address
        {"", "ZR -  M: "},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WristbandConnectButtonController::ButtonLabel("ZR", c.address), c.label) << c.address;
    }
}

// The stored address is that of the second simulated band, so connecting to whichever band comes
// first would fail the check.
TEST_F(ConnectWristbandTest, AStoredAddressSkipsTheScanAndLeavesTheProfileAlone) {
    Open(TwoBands(), "11:22:33:44:55:66");
    const int status = scene->profile->GetUserAccountStatus();
    // Taken after the fixture's own save and before the connection, so the later comparison
    // catches any rewrite that changes the file.
    const auto saved = paso::Files::ReadAll(paso::Files::DataFolder() / "PlayerData.json");
    ASSERT_TRUE(scene->StepUntil([&] { return connect->GetStatus() == "Connected"; }));
    EXPECT_EQ(scene->simulator->ScanCount(), 0);
    EXPECT_EQ(scene->simulator->ConnectRequests(), std::vector<std::string>{"11:22:33:44:55:66"});
    EXPECT_TRUE(Buttons().empty());
    EXPECT_EQ(scene->profile->GetUserAccountStatus(), status);
    EXPECT_EQ(paso::Files::ReadAll(paso::Files::DataFolder() / "PlayerData.json"), saved);
    // Waited for separately, so the test does not demand that the controller appear in the same
    // frame as the status.
    ASSERT_TRUE(
        scene->StepUntil([&] { return connect->GetComponent<WristbandDataController>() != nullptr; }));
}

TEST_F(ConnectWristbandTest, TheFirstBandChosenWins) {
    Open(TwoBands());
    const int status = scene->profile->GetUserAccountStatus();
    ASSERT_TRUE(scene->StepUntil([&] { return Buttons().size() == 2; }));
    std::vector<paso::Button*> buttons = Buttons();
    EXPECT_EQ(buttons[0]->gameObject().GetComponentInChildren<paso::Text>()->text, "ZR Ana -  M: EE:FF");
    // No frame runs between the two presses and the checks below, so the first press must disable
    // both buttons, store the address and change the status before it returns.
    buttons[0]->Press();
    buttons[1]->Press();  // not interactable any more: ignored
    EXPECT_FALSE(buttons[0]->interactable());
    EXPECT_FALSE(buttons[1]->interactable());
    EXPECT_EQ(connect->GetStatus(), "Connecting");
    EXPECT_EQ(scene->profile->GetUserWristBandMac(), "AA:BB:CC:DD:EE:FF");
    // Exactly one more: a second press that counted would give status + 2.
    EXPECT_EQ(scene->profile->GetUserAccountStatus(), status + 1);
    // A band reported after the choice gets no button.
    ConnectWristband::SearchResponseCallback().GetWristbandsName("ZR Late", "99:88:77:66:55:44");
    ASSERT_TRUE(scene->StepUntil([&] { return connect->GetStatus() == "Connected"; }));
    // Gives the late band's report frames in which a button would appear if it were accepted.
    scene->StepFrames(3);
    EXPECT_EQ(Buttons().size(), 2u);
    EXPECT_EQ(scene->simulator->ConnectRequests(), std::vector<std::string>{"AA:BB:CC:DD:EE:FF"});
    EXPECT_EQ(connect->gameObject().GetComponents<WristbandDataController>().size(), 1u);
}

TEST_F(ConnectWristbandTest, TwoBandsInOneFrameTakePositionsOneAndTwo) {
    BandSimulatorConfig band = BandScene::FastBand();
    // With no simulated bands, the only reports are the two made by hand below.
    band.bands.clear();
    Open(band);
    // The reports must arrive while a search is under way, so the test waits for the scan first.
    ASSERT_TRUE(scene->StepUntil([&] { return scene->simulator->ScanCount() == 1; }));
    ConnectWristband::SearchResponseCallback callback;
    callback.GetWristbandsName("ZR Ana", "AA:BB:CC:DD:EE:FF");
    callback.GetWristbandsName("ZR Luis", "11:22:33:44:55:66");
    // Both reports are already in when this frame runs, so positions that depended on one report
    // per frame would collide.
    scene->Step();
    std::vector<paso::Button*> buttons = Buttons();
    ASSERT_EQ(buttons.size(), 2u);
    const float first = buttons[0]->GetComponent<paso::RectTransform>()->anchoredPosition().y;
    const float second = buttons[1]->GetComponent<paso::RectTransform>()->anchoredPosition().y;
    // The second button lies lower, at a smaller y, by one height of 80; the content grows to 2 *
    // 80 = 160.
    EXPECT_FLOAT_EQ(first - second, kButtonHeight);
    EXPECT_FLOAT_EQ(content->GetComponent<paso::RectTransform>()->size().y, 2 * kButtonHeight);
    EXPECT_EQ(buttons[1]->gameObject().GetComponentInChildren<paso::Text>()->text, "ZR Luis -  M: 55:66");
}

TEST_F(ConnectWristbandTest, NoPlugInObjectUntilThePermissionIsGranted) {
    BandSimulatorConfig band = TwoBands();
    band.locationPermissionGranted = false;
    band.locationPermissionRefusals = 3;
    Open(band);
    ASSERT_TRUE(scene->StepUntil(
        [&] { return scene->bridge->ObjectsCreated(ConnectWristband::kBandConnectionClass) > 0; }));
    // The start-up's request and one per frame after it: the fourth is granted.
    EXPECT_EQ(scene->bridge->PermissionRequests(ConnectWristband::kLocationPermission), 4);
    // Further frames after the grant must not create a second object.
    scene->StepFrames(5);
    EXPECT_EQ(scene->bridge->ObjectsCreated(ConnectWristband::kBandConnectionClass), 1);
    ASSERT_TRUE(scene->StepUntil([&] { return Buttons().size() == 2; }));
    EXPECT_EQ(scene->simulator->ScanCount(), 1);
}

// The stored address starts the connection without a button press, so the refused link is the only
// obstacle.
TEST_F(ConnectWristbandTest, ALinkThatNeverComesUpLeavesThePlugInsStatus) {
    BandSimulatorConfig band = TwoBands();
    band.linkUp = false;
    Open(band, "AA:BB:CC:DD:EE:FF");
    ASSERT_TRUE(scene->StepUntil([&] { return connect->GetStatus() == "Disconnected"; }));
    // Half a second of the band's time: far past every delay it has.
    scene->StepFrames(30);
    // The status alone is not enough: 30 frames of 16 ms are 480 ms of band time, and still no
    // data controller may be attached.
    EXPECT_EQ(connect->GetComponent<WristbandDataController>(), nullptr);
}

}  // namespace
