/*
 * Lays out the gift button and its pop-up on a canvas, then hands the widgets to two components
 * that run them. DailyReward gets the claim button, the countdown and the lock; DailyEventTimer
 * gets the event button and its label. Both sit on the pop-up's root, which starts switched off
 * and is toggled by the round button and the close button.
 */
#include "scenes/DailyRewardPopUp.h"

#include <string>

#include "extras/DailyEventTimer.h"
#include "extras/DailyReward.h"
#include "extras/TimeManager.h"
#include "platform/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBuilder.h"
#include "scenes/MuseumScreen.h"
#include "scenes/ShellSceneKit.h"

namespace paso::game {

using Kit = ShellSceneKit;

namespace {

Sprite Art(const std::string& file) { return Sprite{"art/extras/" + file}; }

// Labels let taps through, so a text lying on a button does not take the button's press.
Text& AddText(Transform& parent, std::string name, std::string text, float size, Vector2 box, Vector2 at,
              Color color = Kit::kInk) {
    Text& label = UiBuilder::CreateLabel(parent, std::move(name), std::move(text), size, box, at);
    label.font = Text::kTitleFont;
    label.color = color;
    label.alignment = paso::TextAnchor::MiddleCenter;
    label.raycastTarget = false;
    return label;
}

}  // namespace

void DailyRewardPopUp::Create(Transform& canvas) {
    // The button first, so the pop-up draws over it.
    Button& open = Kit::AddRoundButton(canvas, "DailyButton", "icon_play.svg", 150, {-470, -200});
    // The gift picture lies in the extras folder, so it replaces the icon the kit put on. This
    // relies on the button having a child named Icon with an Image.
    open.transform().Find("Icon")->gameObject().GetComponent<Image>()->sprite = Art("gift.svg");
    AddText(canvas, "DailyCaption", "Regalo", 52, {300, 80}, {-470, -310}, Color::White());
    // Today's gift waits: the museum's throbbing "!" on the button's corner.
    MuseumScreen::AddReadyMark(open.transform(), 76, {55, 55}, [](paso::Engine&) {
        // The shared clock may be missing; an empty date is then passed on instead of following a
        // null pointer.
        const TimeManager* clock = TimeManager::sharedInstance();
        return DailyReward::ReadyOn(clock ? clock->GetCurrentDateNow() : std::string());
    });
    GameObject& root = UiBuilder::CreateStretched(canvas, "DailyRewardPopUp");
    // Dims the whole canvas and, as an image that takes taps, keeps the buttons behind the pop-up
    // from being pressed.
    root.AddComponent<Image>().color = Color{0.05f, 0.05f, 0.2f, 0.55f};
    Image& panel =
        UiBuilder::CreateImage(root.transform(), "Panel", Sprite{"art/shell/panel.svg"}, {1100, 780});
    Transform& p = panel.transform();
    Kit::AddTitle(p, "Title", "Regalo del día", 76, {0, 320});
    UiBuilder::CreateImage(p, "Gift", Art("gift_big.svg"), {240, 240}, {-280, 90}).raycastTarget = false;
    Kit::Spoken(AddText(p, "Text", "¡Un regalo cada día! Hoy:", 50, {600, 130}, {170, 170}));
    UiBuilder::CreateImage(p, "Coin", Sprite{"art/shell/icon_coin.svg"}, {110, 110}, {80, 50}).raycastTarget =
        false;
    // Label and payout use the same constant: 50 reads "+50" here and goes into RewardToEarn
    // below.
    AddText(p, "Amount", "+" + std::to_string(kCoins), 80, {260, 110}, {240, 50}, Kit::kOrange);
    Button& claim = Kit::AddWideButton(p, "ClaimButton", "¡Abrir!", "button_wide.svg", {0, -120});

    // The lock over the gift while today's gift is taken, with the time until the next one.
    Image& lock = UiBuilder::CreateImage(p, "Lock", Sprite{"art/ui/rounded-panel.svg"}, {1000, 460}, {0, 0});
    lock.color = Kit::kCream;
    UiBuilder::CreateImage(lock.transform(), "Icon", Art("lock.svg"), {130, 150}, {-360, 60}).raycastTarget =
        false;
    Kit::Spoken(AddText(lock.transform(), "Caption", "El próximo regalo llega en", 48, {700, 70}, {90, 100}));
    Text& countdown = AddText(lock.transform(), "TimeLabel", "", 84, {700, 110}, {90, 0}, Kit::kOrange);

    // The day's event window, under the gift.
    GameObject& eventObject = UiBuilder::CreateRect(p, "EventButton", {900, 110}, {0, -290});
    eventObject.AddComponent<Image>().sprite = Sprite{"art/shell/button_wide_red.svg"};
    Button& event = eventObject.AddComponent<Button>();
    Text& eventLabel = AddText(eventObject.transform(), "Text", "", 34, {860, 90}, {0, 4}, Color::White());

    Button& close = Kit::AddRoundButton(p, "CloseButton", "icon_close.svg", 130, {500, 340});
    // The open and close listeners share this Ref and check it, so a press after the pop-up is
    // destroyed does nothing.
    const paso::Ref<GameObject> popUp(root);
    close.onClick.AddListener([popUp] {
        if (popUp) popUp->SetActive(false);
    });
    auto& keys = root.AddComponent<paso::Panel>();
    keys.mainButton = claim;
    keys.cancelButton = close;

    auto& reward = root.AddComponent<DailyReward>();
    reward.timeLabel = countdown;
    reward.timerObjecttoHide = lock.gameObject();
    reward.rewardButton = claim;
    reward.RewardToEarn = kCoins;
    auto& eventTimer = root.AddComponent<DailyEventTimer>();
    eventTimer.timerButton = event;
    eventTimer.timeLabel = eventLabel;
    // Switched off only when everything is wired. The round button lies outside this root, so it
    // can still be pressed.
    root.SetActive(false);
    open.onClick.AddListener([popUp] {
        if (popUp) popUp->SetActive(true);
    });
}

}  // namespace paso::game
