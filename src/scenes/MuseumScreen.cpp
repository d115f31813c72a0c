/*
 * Builds the museum's user interface in code: a medals panel with pages of cards, a rewards panel
 * with a scrolling list of coupons, a tab for each, and a claim window. Create makes the
 * MuseumCanvasController first, because the panels, tabs and window take a reference to it, and it
 * is the one link between them. Cards and coupons are not made here; the panels receive templates
 * whose build functions run for each copy. The animator controllers are also put together here,
 * and their state and parameter names must match those the handlers use. Texts and pictures left
 * empty are for the handlers to fill.
 */
#include "scenes/MuseumScreen.h"

#include <memory>
#include <string>
#include <utility>

#include "museum/AvailableRewardHandler.h"
#include "museum/MedalContainerHandler.h"
#include "museum/MedalsDisplayHandler.h"
#include "museum/MuseumCanvasController.h"
#include "museum/MuseumPageButtonHandler.h"
#include "museum/MuseumPanelsHandler.h"
#include "museum/MuseumTagsHandler.h"
#include "museum/OwnedRewardHandler.h"
#include "museum/RewardsDisplayHandler.h"
#include "platform/GameObject.h"
#include "platform/ui/Animator.h"
#include "platform/ui/AnimatorController.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBuilder.h"
#include "scenes/ShellSceneKit.h"
#include "shell/ReadyMark.h"

namespace paso::game {

using Kit = ShellSceneKit;
using Controller = paso::AnimatorController;

namespace {

Sprite Art(const std::string& file) { return Sprite{"art/museum/" + file}; }

constexpr Vector2 kPanelSize{1520, 740};
constexpr Vector2 kPanelAt{110, -150};
// Used both for the place where AddPanel creates a panel and for the closed end of its slide, so a
// panel does not jump when its animator starts.
constexpr float kPanelHiddenX = 2600.0f;
constexpr Vector2 kPageSize{1320, 600};
constexpr Vector2 kCardSize{300, 290};
// The opening clip ends at this scale and the closing clip starts from it, so changing it here
// keeps the two joined.
constexpr float kCardOpenScale = 1.2f;
constexpr Vector2 kOwnedSize{1360, 180};
constexpr Vector2 kAvailableSize{430, 270};
constexpr Color kBackdrop{0.05f, 0.05f, 0.2f, 0.55f};
constexpr Color kTabIdle = Color::FromBytes(255, 224, 178);
constexpr Color kTabOpen = Color::FromBytes(255, 138, 61);

// Each keyframe is a time in seconds and the value at that time.
Controller::Track Keys(std::string path, Controller::Property property,
                       std::vector<Controller::Keyframe> keys) {
    return Controller::Track{std::move(path), property, std::move(keys)};
}

// A condition that holds while the bool parameter equals `value`.
Controller::Condition When(std::string parameter, bool value) {
    return Controller::Condition{std::move(parameter),
                                 value ? Controller::ConditionMode::If : Controller::ConditionMode::IfNot};
}

// A card grows to 1.2 when opened (from its top-left corner on the top row, so downwards; from its
// bottom-left corner on the bottom row, so upwards), shrinks back when closed and to nothing when hidden.
std::shared_ptr<const Controller> MedalCardAnimations(const char* openState) {
    // Only the name of the open state differs between the two versions of this controller, one for
    // cards that open downwards and one for those that open upwards. The scale keys are the same
    // in both.
    auto c = std::make_shared<Controller>();
    c->parameters = {{"Active", Controller::ParameterType::Bool, 0},
                     {"Hide", Controller::ParameterType::Bool, 0}};
    using P = Controller::Property;
    // The same keys drive both axes, so the card keeps its shape while it grows or shrinks.
    auto scale = [](float from, float to, float seconds) {
        return std::vector<Controller::Track>{Keys("", P::ScaleX, {{0, from}, {seconds, to}}),
                                              Keys("", P::ScaleY, {{0, from}, {seconds, to}})};
    };
    Controller::Layer layer;
    layer.name = "Base";
    layer.defaultState = "MedalShow";
    // The length given to a state equals the time of its last key; change the two together, or the
    // clip is cut short or waits at its end.
    layer.states = {
        {"MedalShow", 0.2f, false, 1.0f, scale(0.6f, 1.0f, 0.2f), {}},
        {"MedalIdle", 0.2f, true, 1.0f, scale(1.0f, 1.0f, 0.2f), {}},
        {openState, 0.2f, false, 1.0f, scale(1.0f, kCardOpenScale, 0.2f), {}},
        {"MedalClose", 0.15f, false, 1.0f, scale(kCardOpenScale, 1.0f, 0.15f), {}},
        {"MedalHiding", 0.2f, false, 1.0f, scale(1.0f, 0.0f, 0.2f), {}},
        {MedalContainerHandler::kHideState, 0.1f, true, 1.0f, scale(0.0f, 0.0f, 0.1f), {}},
    };
    // A transition with 1.0 and no condition is taken when its clip has played to the end; the
    // others wait for a parameter. A card can open only from MedalIdle, so "Active" set during
    // MedalShow or MedalClose takes effect once that clip is over. "Hide" is accepted in every
    // state before the hiding ones, and no transition leads out of kHideState.
    layer.transitions = {
        {"MedalShow", "MedalIdle", {}, 1.0f},
        {"MedalShow", "MedalHiding", {When("Hide", true)}, {}},
        {"MedalIdle", "MedalHiding", {When("Hide", true)}, {}},
        {openState, "MedalHiding", {When("Hide", true)}, {}},
        {"MedalClose", "MedalHiding", {When("Hide", true)}, {}},
        {"MedalIdle", openState, {When("Active", true)}, {}},
        {openState, "MedalClose", {When("Active", false)}, {}},
        {"MedalClose", "MedalIdle", {}, 1.0f},
        {"MedalHiding", MedalContainerHandler::kHideState, {}, 1.0f},
    };
    c->layers.push_back(std::move(layer));
    return c;
}

// A tab slides out from the edge and lights up while its panel is open.
std::shared_ptr<const Controller> TabAnimations(const std::string& openState, float x) {
    // The open state's name is a parameter because the two tabs use different names for it.
    auto c = std::make_shared<Controller>();
    c->parameters = {{"Active", Controller::ParameterType::Bool, 0}};
    using P = Controller::Property;
    // The keys set the position itself and not an offset, so the tab's resting x is added to both
    // ends: with x = -875 an open tab stands at -835.
    auto look = [x](float fromX, float toX, Color from, Color to) {
        return std::vector<Controller::Track>{Keys("", P::PositionX, {{0, x + fromX}, {0.2f, x + toX}}),
                                              Keys("", P::ColorR, {{0, from.r}, {0.2f, to.r}}),
                                              Keys("", P::ColorG, {{0, from.g}, {0.2f, to.g}}),
                                              Keys("", P::ColorB, {{0, from.b}, {0.2f, to.b}})};
    };
    Controller::Layer layer;
    layer.name = "Base";
    layer.defaultState = "MuseumTagIdle";
    layer.states = {
        {"MuseumTagIdle", 0.2f, false, 1.0f, look(0, 0, kTabIdle, kTabIdle), {}},
        {"MuseumTagOpening", 0.2f, false, 1.0f, look(0, 40, kTabIdle, kTabOpen), {}},
        {openState, 0.2f, true, 1.0f, look(40, 40, kTabOpen, kTabOpen), {}},
        {"MuseumTagClosing", 0.2f, false, 1.0f, look(40, 0, kTabOpen, kTabIdle), {}},
    };
    // Opening and closing play to their end before "Active" is looked at again. A tab switched off
    // halfway out reaches its open state first and then slides back, so its place and colour do
    // not jump.
    layer.transitions = {
        {"MuseumTagIdle", "MuseumTagOpening", {When("Active", true)}, {}},
        {"MuseumTagOpening", openState, {}, 1.0f},
        {openState, "MuseumTagClosing", {When("Active", false)}, {}},
        {"MuseumTagClosing", "MuseumTagIdle", {}, 1.0f},
    };
    c->layers.push_back(std::move(layer));
    return c;
}

// A panel waits off to the right, slides in while "isActive" is set and out again when it clears.
std::shared_ptr<const Controller> PanelAnimations() {
    auto c = std::make_shared<Controller>();
    // The panels' parameter is "isActive", where cards and tabs use "Active".
    c->parameters = {{"isActive", Controller::ParameterType::Bool, 0}};
    using P = Controller::Property;
    Controller::Layer layer;
    layer.name = "Base";
    layer.defaultState = "PanelOff";
    // There is no separate state for an open panel: PanelIn does not loop and rests on its last
    // key, at kPanelAt.x. PanelOut rests off-screen in the same way, so it needs no way back to
    // PanelOff.
    layer.states = {
        {"PanelOff", 0.1f, true, 1.0f, {Keys("", P::PositionX, {{0, kPanelHiddenX}})}, {}},
        {"PanelIn",
         0.25f,
         false,
         1.0f,
         {Keys("", P::PositionX, {{0, kPanelHiddenX}, {0.25f, kPanelAt.x}})},
         {}},
        {"PanelOut",
         0.25f,
         false,
         1.0f,
         {Keys("", P::PositionX, {{0, kPanelAt.x}, {0.25f, kPanelHiddenX}})},
         {}},
    };
    // A panel can be opened again from PanelOut as well as from PanelOff, which it only has before
    // its first opening.
    layer.transitions = {
        {"PanelOff", "PanelIn", {When("isActive", true)}, {}},
        {"PanelOut", "PanelIn", {When("isActive", true)}, {}},
        {"PanelIn", "PanelOut", {When("isActive", false)}, {}},
    };
    c->layers.push_back(std::move(layer));
    return c;
}

// A centred label that does not take taps, so a press on the text reaches the card, tab or button
// behind it. Callers that need wrapping or left alignment change the returned label.
Text& AddLabel(Transform& parent, std::string name, std::string text, float size, Vector2 box, Vector2 at,
               Color color = Kit::kInk, const char* font = Text::kTitleFont) {
    Text& label = UiBuilder::CreateLabel(parent, std::move(name), std::move(text), size, box, at);
    label.font = font;
    label.color = color;
    label.alignment = paso::TextAnchor::MiddleCenter;
    label.raycastTarget = false;
    return label;
}

// Like the labels, pictures let taps through. The size is a box to fit into, since the picture
// keeps its proportions.
Image& AddPicture(Transform& parent, std::string name, Sprite sprite, Vector2 size, Vector2 at) {
    Image& picture = UiBuilder::CreateImage(parent, std::move(name), std::move(sprite), size, at);
    picture.raycastTarget = false;
    picture.preserveAspect = true;
    return picture;
}

// Anchors and pivot sit in the top-left corner, so a copy is placed by its own top-left corner
// measured from that of its parent, with y going negative downwards. The position of zero is only
// a start for whoever lays the copies out.
void SetCorner(GameObject& o, Vector2 size) {
    auto& rect = o.AddComponent<RectTransform>();
    rect.SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
    rect.SetPivot({0.0f, 1.0f});
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition({0, 0});
}

// A medal card: the medal's picture with its goal or rank letter, the padlock of a medal still to earn,
// the alert of one ready to claim (it throbs), the tick of a claimed one, and what an opened card shows
// over it.
void BuildMedalCard(GameObject& root) {
    // A template's root comes without a RectTransform, so this goes first and gives it its size
    // before the children are placed.
    SetCorner(root, kCardSize);
    root.AddComponent<Image>().sprite = Art("card.svg");
    auto& animator = root.AddComponent<paso::Animator>();
    // Cards start with the version that opens downwards; the pager holds the other one for cards
    // that open upwards.
    animator.SetController(MedalCardAnimations(MedalContainerHandler::kOpenTopDown));
    auto& card = root.AddComponent<MedalContainerHandler>();
    card.animator = animator;
    // The keys and a controller reach the card too; their press is a tap on it.
    root.AddComponent<paso::Selectable>();
    Transform& t = root.transform();
    card.icon = AddPicture(t, "Icon", Sprite{}, {180, 180}, {0, 30});
    card.rank = AddLabel(t, "Rank", "", 90, {160, 120}, {0, 30}, Color::White());
    // The rank letter shares its place with the medal's icon and stays hidden until the handler
    // wants it.
    card.rank->gameObject().SetActive(false);
    card.medalRequiremnet = AddLabel(t, "Requirement", "", 46, {300, 70}, {0, -100});
    // The padlock and the alert use the same corner, (125, 110). Both start hidden, and a card
    // should show one of them at a time.
    Image& lock = AddPicture(t, "LockIcon", Art("locked.svg"), {84, 84}, {125, 110});
    lock.gameObject().SetActive(false);
    card.lockIcon = lock.gameObject();
    Image& alert = AddPicture(t, "Alert", Art("alert.svg"), {84, 84}, {125, 110});
    alert.gameObject().AddComponent<paso::Animator>().SetController(MuseumScreen::AlertAnimation());
    alert.gameObject().SetActive(false);
    card.alert = alert.gameObject();
    Image& claimed = AddPicture(t, "Claimed", Art("claimed.svg"), {96, 96}, {120, -100});
    claimed.gameObject().SetActive(false);
    card.claimedMark = claimed.gameObject();

    // Covers the whole card at the same size, and is made after the medal's own pictures so that
    // it lies over them. Everything that belongs to the opened card is its child, so one SetActive
    // shows or hides the lot.
    Image& details = UiBuilder::CreateImage(t, "Details", Art("card_open.svg"), kCardSize);
    // Taps on the details fall through to the card itself, while the claim button inside still
    // takes its own.
    details.raycastTarget = false;
    details.gameObject().SetActive(false);
    card.details = details.gameObject();
    Transform& d = details.transform();
    Text& title = AddLabel(d, "Title", "", 38, {300, 100}, {0, 90});
    title.wrap = true;
    card.title = title;
    card.reward = AddPicture(d, "Reward", Sprite{}, {80, 80}, {-60, 0});
    card.rewardText = AddLabel(d, "RewardText", "", 56, {150, 80}, {50, 0}, Kit::kOrange);
    Button& claim = Kit::AddWideButton(d, "ClaimButton", "¡Cobrar!", "button_wide.svg", {0, -95});
    // The shared wide button is too big for a card 300 units wide, so it is drawn at 55%, label
    // included.
    claim.transform().SetLocalScale({0.55f, 0.55f, 1.0f});
    card.claimButton = claim;
}

// A coupon the steps have reached: the gift, the message and its claim button, one per row.
void BuildOwnedCoupon(GameObject& root) {
    // The root's size is kOwnedSize, whose width of 1360 matches the scrolling content in
    // AddRewardsPanel; change the two together.
    SetCorner(root, kOwnedSize);
    root.AddComponent<Image>().sprite = Art("coupon_owned.svg");
    auto& owned = root.AddComponent<OwnedRewardHandler>();
    Transform& t = root.transform();
    owned.rewardIcon = AddPicture(t, "RewardIcon", Art("gift_closed.svg"), {140, 140}, {-590, 0});
    Text& message = AddLabel(t, "Message", "", 44, {860, 150}, {-40, 0}, Kit::kInk, Text::kBodyFont);
    // The message reads as a sentence beside the gift, so it starts at the left edge of its box
    // instead of the centre that AddLabel sets.
    message.alignment = paso::TextAnchor::MiddleLeft;
    owned.message = message;
    Button& claim = Kit::AddWideButton(t, "ClaimButton", "Canjear", "button_wide.svg", {480, 0});
    claim.transform().SetLocalScale({0.7f, 0.7f, 1.0f});
    owned.claimButton = claim;
    // The icon starts with the closed gift; the open one is kept in the handler, ready to take its
    // place.
    owned.openBox = Art("gift_open.svg");
}

// A coupon still ahead: its step goal, what it is, how many are left and until when.
void BuildAvailableCoupon(GameObject& root) {
    // Only the words "Hasta el" are fixed; the goal, description, availability and date start
    // empty. The padlock's place is worked out from the card's size: 430 / 2 - 24 = 191 and 270 /
    // 2 - 20 = 115, just inside the top-right corner.
    SetCorner(root, kAvailableSize);
    root.AddComponent<Image>().sprite = Art("coupon_ahead.svg");
    auto& ahead = root.AddComponent<AvailableRewardHandler>();
    Transform& t = root.transform();
    ahead.goalText = AddLabel(t, "Goal", "", 50, {400, 70}, {0, 85}, Kit::kOrange);
    Text& description = AddLabel(t, "Description", "", 40, {390, 100}, {0, 5}, Kit::kInk, Text::kBodyFont);
    description.wrap = true;
    ahead.description = description;
    ahead.availability = AddLabel(t, "Availability", "", 30, {400, 44}, {0, -65}, Kit::kInk, Text::kBodyFont);
    AddLabel(t, "Until", "Hasta el", 30, {160, 44}, {-90, -105}, Kit::kInk, Text::kBodyFont);
    ahead.date = AddLabel(t, "Date", "", 30, {220, 44}, {80, -105}, Kit::kInk, Text::kBodyFont);
    // Still to reach: a padlock on its corner, where a reached coupon shows its gift.
    AddPicture(t, "LockIcon", Art("locked.svg"), {72, 72},
               {kAvailableSize.x / 2 - 24, kAvailableSize.y / 2 - 20});
}

// Creates a tab and ties it to the canvas controller. The tab holds no reference to its panel: it
// knows only its tag name and the controller.
MuseumTagsHandler& AddTab(Transform& parent, MuseumCanvasController& canvas, std::string name,
                          std::string tag, std::string caption, const std::string& icon, float y) {
    // Given both to the image and to TabAnimations, so the idle clip holds the tab exactly where
    // it was created.
    constexpr float kTabX = -875.0f;
    Image& tab = UiBuilder::CreateImage(parent, std::move(name), Art("tab.svg"), {200, 230}, {kTabX, y});
    tab.color = kTabIdle;
    auto& animator = tab.gameObject().AddComponent<paso::Animator>();
    // This must be read before `tag` is moved into the handler below; afterwards the comparison
    // would see a moved-from string.
    const std::string open = tag == MuseumTagsHandler::kMedals ? "MuseumTagOpen" : "MuseumTagOpenRewards";
    animator.SetController(TabAnimations(open, kTabX));
    auto& handler = tab.gameObject().AddComponent<MuseumTagsHandler>();
    tab.gameObject().AddComponent<paso::Selectable>();
    handler.canvas = canvas;
    handler.tagName = std::move(tag);
    handler.animator = animator;
    AddPicture(tab.transform(), "Icon", Art(icon), {110, 110}, {10, 35});
    AddLabel(tab.transform(), "Text", std::move(caption), 34, {190, 50}, {10, -65});
    return handler;
}

// Creates a panel in its closed place with its slide and its handler, and returns the object so
// that the caller can add the content and its own display handler.
GameObject& AddPanel(Transform& parent, std::string name, std::string panelName,
                     MuseumCanvasController& canvas) {
    Image& panel = UiBuilder::CreateImage(parent, std::move(name), Art("panel.svg"), kPanelSize,
                                          {kPanelHiddenX, kPanelAt.y});
    auto& animator = panel.gameObject().AddComponent<paso::Animator>();
    animator.SetController(PanelAnimations());
    auto& handler = panel.gameObject().AddComponent<MuseumPanelsHandler>();
    handler.canvas = canvas;
    handler.panelName = std::move(panelName);
    handler.animator = animator;
    return panel.gameObject();
}

// Fills the medals panel. The pager needs the page, the template and the panel's handler, so
// AddPanel has to come first: it is what adds the MuseumPanelsHandler fetched below.
void AddMedalsPanel(Transform& parent, MuseumCanvasController& canvas) {
    GameObject& panel = AddPanel(parent, "MedalsPanel", "Medals", canvas);
    GameObject& page = UiBuilder::CreateRect(panel.transform(), "Page", kPageSize, {0, 0});
    auto& pager = panel.AddComponent<MedalsDisplayHandler>();
    // BuildMedalCard runs for each copy made from the template, so a change there reaches every
    // card.
    pager.medalTemplate = paso::Template{"MedalCard", BuildMedalCard};
    pager.page = page.GetComponent<RectTransform>();
    // Built once and shared by the cards of this pager that open upwards, unlike the default
    // controller, which each card builds for itself.
    pager.animationDownToTop = MedalCardAnimations(MedalContainerHandler::kOpenDownTop);
    pager.panel = panel.GetComponent<MuseumPanelsHandler>();
    // The first pass makes the previous button at x = -735 and the second the next button at 735,
    // one on each side of the page, which is 1320 wide and so ends at 660.
    for (const bool next : {false, true}) {
        Button& button = Kit::AddRoundButton(panel.transform(), next ? "NextButton" : "PreviousButton",
                                             "icon_play.svg", 130, {next ? 735.0f : -735.0f, 10});
        // The round button comes with the play icon, which is replaced by an arrow from the
        // museum's own art. This relies on the button having a child named "Icon" with an Image on
        // it.
        button.transform().Find("Icon")->gameObject().GetComponent<Image>()->sprite =
            Art(next ? "arrow_right.svg" : "arrow_left.svg");
        // The button shows only an arrow, so the words are given to it here.
        Kit::SpokenAs(button, next ? "Siguiente" : "Anterior");
        auto& pageButton = button.gameObject().AddComponent<MuseumPageButtonHandler>();
        pageButton.pager = pager;
        pageButton.buttonName = next ? "Next" : "Previous";
        pageButton.button = button;
    }
}

// Fills the rewards panel: a masked viewport, the content that scrolls behind it, and a status
// line on top.
void AddRewardsPanel(Transform& parent, MuseumCanvasController& canvas) {
    GameObject& panel = AddPanel(parent, "RewardsPanel", "Rewards", canvas);
    GameObject& viewport = UiBuilder::CreateRect(panel.transform(), "Viewport", {1400, 700}, {0, 0});
    viewport.AddComponent<paso::RectMask2D>();
    // The content is 1360 wide, room for one owned coupon or for three available ones, which take
    // 3 * 430 = 1290 and leave 70 for gaps.
    GameObject& content = UiBuilder::CreateRect(viewport.transform(), "Content", {1360, 0});
    auto* rect = content.GetComponent<RectTransform>();
    // Anchored and pivoted at the middle of the top edge, the content grows downwards from the top
    // of the viewport. With centre anchors a longer list would spread both ways and its first rows
    // would start out of sight.
    rect->SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
    rect->SetPivot({0.5f, 1.0f});
    // Both anchors are the same point, so the size delta is the full size. The height starts at 0
    // because there are no coupons yet, and has to be set as they are added.
    rect->SetSizeDelta({1360, 0});
    rect->SetAnchoredPosition({0, 0});
    auto& scroll = viewport.AddComponent<paso::ScrollRect>();
    scroll.content = rect;
    // The content is narrower than the viewport, so dragging is limited to up and down.
    scroll.horizontal = false;
    auto& rewards = panel.AddComponent<RewardsDisplayHandler>();
    rewards.ownedTemplate = paso::Template{"OwnedCoupon", BuildOwnedCoupon};
    rewards.availableTemplate = paso::Template{"AvailableCoupon", BuildAvailableCoupon};
    rewards.container = rect;
    rewards.panel = panel.GetComponent<MuseumPanelsHandler>();
    // A child of the panel and not of the content, so the message stays in the middle when the
    // list scrolls or is empty. It starts hidden, without text.
    Text& status = AddLabel(panel.transform(), "Status", "", 56, {1200, 200}, {0, 0});
    status.wrap = true;
    Kit::Spoken(status);
    status.gameObject().SetActive(false);
    rewards.statusLabel = status;
}

// The claim window: a close button, then accept and decline, in that order.
void AddClaimWindow(Transform& parent, MuseumCanvasController& canvas) {
    // Stretched over its parent, so the half-transparent backdrop covers the whole canvas around
    // the frame.
    GameObject& window = UiBuilder::CreateStretched(parent, "ClaimGiftPanel");
    window.AddComponent<Image>().color = kBackdrop;
    Image& frame =
        UiBuilder::CreateImage(window.transform(), "Frame", Sprite{"art/shell/panel.svg"}, {1100, 680});
    Transform& f = frame.transform();
    Kit::Spoken(AddLabel(f, "Title", "¡Tu cupón!", 76, {900, 110}, {0, 258}, Color::White()));
    AddPicture(f, "Gift", Art("gift_closed.svg"), {200, 200}, {-330, 40});
    Kit::Spoken(AddLabel(f, "Text", "Enséñaselo a un adulto para recibir tu premio.", 50, {560, 260},
                         {140, 40}, Kit::kInk, Text::kBodyFont))
        .wrap = true;
    Button& close = Kit::AddRoundButton(f, "CloseWindowButton", "icon_close.svg", 130, {520, 290});
    Button& accept = Kit::AddWideButton(f, "AcceptButton", "¡Canjear!", "button_wide.svg", {-260, -230});
    Button& decline = Kit::AddWideButton(f, "CloseButton", "Ahora no", "button_wide_red.svg", {260, -230});
    // The listener keeps a Ref and tests it before use, so a press that comes after the controller
    // is gone does nothing.
    const paso::Ref<MuseumCanvasController> hub(canvas);
    close.onClick.AddListener([hub] {
        if (hub) hub->CloseClaimWindow();
    });
    canvas.claimGiftPanel = window;
    // The controller gets the buttons as a plain list, so their positions in it carry the meaning;
    // keep the order when adding one.
    canvas.claimButtons = {close, accept, decline};
    // Hidden last, once the controller has its references to the window and the buttons.
    window.SetActive(false);
}

}  // namespace

// The alert of a medal ready to claim swells and settles, on and on, to draw the eye to it.
std::shared_ptr<const paso::AnimatorController> MuseumScreen::AlertAnimation() {
    // Built on the first call and then shared by every alert, on cards and on ready marks alike.
    // It is const, so no user can change it for the others.
    static const std::shared_ptr<const Controller> animation = [] {
        auto c = std::make_shared<Controller>();
        using P = Controller::Property;
        // The scale rises to 1.18 at 0.45 s, is back to 1 at 0.9 s and rests for 0.7 s until the
        // loop starts again at 1.6 s. The first and last values are equal, so the loop has no
        // jump.
        const std::vector<Controller::Keyframe> pulse{{0, 1.0f}, {0.45f, 1.18f}, {0.9f, 1.0f}, {1.6f, 1.0f}};
        Controller::Layer layer;
        layer.name = "Base";
        layer.defaultState = "AlertPulse";
        layer.states = {
            {"AlertPulse", 1.6f, true, 1.0f, {Keys("", P::ScaleX, pulse), Keys("", P::ScaleY, pulse)}, {}}};
        c->layers.push_back(std::move(layer));
        return std::shared_ptr<const Controller>(std::move(c));
    }();
    return animation;
}

// Adds a hidden alert picture to a button, with a component that holds the picture and the test
// for showing it.
void MuseumScreen::AddReadyMark(Transform& button, float size, Vector2 at,
                                std::function<bool(paso::Engine&)> isReady) {
    Image& picture = UiBuilder::CreateImage(button, "ReadyMark", Art("alert.svg"), {size, size}, at);
    picture.raycastTarget = false;
    picture.gameObject().AddComponent<paso::Animator>().SetController(AlertAnimation());
    picture.gameObject().SetActive(false);
    // The component sits on the button and not on the picture, so switching the picture off does
    // not switch off the component that has to show it again.
    auto& mark = button.gameObject().AddComponent<ReadyMark>();
    mark.mark = picture.gameObject();
    mark.isReady = std::move(isReady);
}

// The controller is created before anything that refers to it.
void MuseumScreen::Create(Transform& canvasTransform) {
    GameObject& museum = UiBuilder::CreateStretched(canvasTransform, "Museum");
    auto& canvas = museum.AddComponent<MuseumCanvasController>();
    AddMedalsPanel(museum.transform(), canvas);
    AddRewardsPanel(museum.transform(), canvas);
    AddTab(museum.transform(), canvas, "MedalsTab", MuseumTagsHandler::kMedals, "Medallas", "tab_medals.svg",
           120);
    // The tag "Rewards" is the same text as the panel name given in AddRewardsPanel; keep the two
    // equal.
    AddTab(museum.transform(), canvas, "RewardsTab", "Rewards", "Cupones", "tab_coupons.svg", -140);
    // The window goes on the canvas itself and not under "Museum", and is added last so that it
    // lies over the panels and tabs.
    AddClaimWindow(canvasTransform, canvas);
}

}  // namespace paso::game
