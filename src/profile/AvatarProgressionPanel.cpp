/*
 * Assembles both panels from UiBuilder pieces and hands the parts to the components that drive
 * them. Local helpers make the labels, bars, rank badges, slot icons and continue buttons; Create
 * wires them into AvatarProgressionHandler and CreateInfo into AvatarProgressionInfo. Each root is
 * switched off before its component is added, since the references are filled in only afterwards.
 * Some parts are found again by child name, so those names have to match between where they are
 * made and where they are looked up.
 */
#include "profile/AvatarProgressionPanel.h"

#include <string>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Panel.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBuilder.h"
#include "profile/AddEnergyDebugger.h"
#include "profile/AvatarProgressionHandler.h"
#include "profile/AvatarProgressionInfo.h"

namespace paso::game {

namespace {

// The shell's palette: ink on cream.
constexpr Color kInk = Color::FromBytes(43, 45, 66);
constexpr Vector2 kPanelSize{1240, 800};
// Shared by both bars and the slot container. The rank badges, 150 wide at x = ±490, have their
// inner edges at ±415 and so clear the bar's ends at ±410 by 5 units.
constexpr float kBarWidth = 820.0f;

Sprite Art(const std::string& file) { return Sprite{file}; }

// The box is 1.6 times the font size high, 70.4 units for size 44, which suits one line; longer
// texts have to raise the height themselves, as CreateInfo does.
Text& AddLabel(Transform& parent, std::string name, std::string text, float size, Vector2 at,
               float width = 900) {
    Text& label =
        UiBuilder::CreateLabel(parent, std::move(name), std::move(text), size, {width, size * 1.6f}, at);
    label.font = Text::kTitleFont;
    label.color = kInk;
    return label;
}

// A bar: the track, and inside it a fill that grows rightwards from the track's left edge.
GameObject& AddBar(Transform& parent, std::string name, const std::string& fillArt, float height,
                   Vector2 at) {
    Image& track = UiBuilder::CreateImage(parent, std::move(name), Art("art/shell/slider_track.svg"),
                                          {kBarWidth, height}, at);
    // Starts at width 0 and is widened by the handler. Create looks this child up as "Fill", so
    // the name has to change in both places.
    Image& fill = UiBuilder::CreateImage(track.transform(), "Fill", Art(fillArt), {0, height});
    auto* rect = fill.GetComponent<RectTransform>();
    // Anchors and pivot both sit halfway up the left edge, so a later SetWidth moves only the
    // right edge; with a centred pivot the fill would spread both ways.
    rect->SetAnchors({0.0f, 0.5f}, {0.0f, 0.5f});
    rect->SetPivot({0.0f, 0.5f});
    rect->SetAnchoredPosition({0, 0});
    fill.raycastTarget = false;
    return track.gameObject();
}

// Returns the letter, which the handler rewrites, and not the badge; Create reaches the badge as
// the letter's parent.
Text& AddRankBadge(Transform& parent, std::string name, Vector2 at) {
    Image& badge =
        UiBuilder::CreateImage(parent, std::move(name), Art("art/profile/rank_badge.svg"), {150, 150}, at);
    Text& letter = AddLabel(badge.transform(), "Letter", "", 80, {0, 8}, 150);
    return letter;
}

// Run for each icon made from the template. The width of 120 is only a start, since
// SetEnergyLevels sets it to fit the container; the height of 84 stays and equals the container's.
void BuildSlotIcon(GameObject& root) {
    auto& rect = root.AddComponent<RectTransform>();
    rect.SetSizeDelta({120, 84});
    root.AddComponent<Image>().sprite = Art("art/profile/energy_slot.svg");
}

paso::Button& AddContinueButton(Transform& parent, Vector2 at) {
    paso::Button& button = UiBuilder::CreateButton(parent, "ContinueButton", "Continuar", {420, 130}, at);
    button.GetComponent<Image>()->sprite = Art("art/shell/button_wide.svg");
    Text* caption = button.transform().Find("Text")->gameObject().GetComponent<Text>();
    caption->font = Text::kTitleFont;
    caption->color = Color::White();
    caption->fontSize = 56;
    return button;
}

}  // namespace

GameObject& AvatarProgressionPanel::Create(Transform& parent) {
    GameObject& root = UiBuilder::CreateStretched(parent, kPanelName);
    // Has to be off before the handler is added: its Start reads the references assigned further
    // down and begins the conversion.
    root.SetActive(false);
    Image& panel = UiBuilder::CreateImage(root.transform(), "Panel", Art("art/shell/panel.svg"), kPanelSize);
    Transform& p = panel.transform();
    AddLabel(p, "Title", "¡Tu progreso de hoy!", 72, {0, 320}).color = Color::White();

    AddLabel(p, "ExpCaption", "Experiencia", 52, {0, 200});
    Text& currentRank = AddRankBadge(p, "CurrentRank", {-490, 110});
    Text& nextRank = AddRankBadge(p, "NextRank", {490, 110});
    GameObject& expBar = AddBar(p, "ExpBar", "art/profile/exp_fill.svg", 64, {0, 110});
    Text& expText = AddLabel(p, "ExpText", "", 44, {0, 40});

    AddLabel(p, "EnergyCaption", "Energía", 52, {0, -40});
    // As wide as the energy bar under it; SetEnergyLevels divides this width among the icons.
    GameObject& slots = UiBuilder::CreateRect(p, "Slots", {kBarWidth, 84}, {0, -120});
    GameObject& energyBar = AddBar(p, "EnergyBar", "art/profile/energy_fill.svg", 48, {0, -200});
    Text& energyText = AddLabel(p, "EnergyText", "", 40, {0, -238});
    paso::Button& next = AddContinueButton(p, {0, -342});

    // Testers fill the energy by passing the pointer over the current rank five times.
    currentRank.transform().parent()->gameObject().AddComponent<AddEnergyDebugger>();

    auto& handler = root.AddComponent<AvatarProgressionHandler>();
    handler.expText = expText;
    handler.energyText = energyText;
    handler.currentRankText = currentRank;
    handler.nextRankText = nextRank;
    // The track's width is the full scale of the bar, and the handler sizes the child inside it
    // against that.
    handler.expBgd = expBar;
    handler.expFill = expBar.transform().Find("Fill")->gameObject();
    handler.energyBgd = energyBar;
    handler.energyFill = energyBar.transform().Find("Fill")->gameObject();
    handler.slotsContainer = slots;
    handler.slotContainerRect = slots.GetComponent<RectTransform>();
    handler.continueButton = next;
    root.AddComponent<paso::Panel>().mainButton = next;
    // No icon is built here, because their number depends on the rank the handler shows.
    handler.energySlotTemplate = paso::Template{"EnergySlot", BuildSlotIcon};
    handler.filledSlotSprite = Art("art/profile/energy_slot.svg");
    handler.emptySlotSprite = Art("art/profile/energy_slot_empty.svg");
    return root;
}

GameObject& AvatarProgressionPanel::CreateInfo(Transform& parent, GameObject* wristbandPanel) {
    GameObject& root = UiBuilder::CreateStretched(parent, kInfoName);
    // Off before the component is added: Awake reads `continueButton`, which is assigned only
    // after AddComponent returns, and without it would install no listener.
    root.SetActive(false);
    Image& panel = UiBuilder::CreateImage(root.transform(), "Panel", Art("art/shell/panel.svg"), kPanelSize);
    Transform& p = panel.transform();
    Text& title = AddLabel(p, "Title", "Experiencia", 72, {0, 320});
    title.color = Color::White();

    GameObject& expPage = UiBuilder::CreateRect(p, "ExpPage", {1100, 440}, {0, 20});
    // The icon spans x from -500 to -260 and the 700-wide text from -210 to 490, which leaves 50
    // units between them.
    UiBuilder::CreateImage(expPage.transform(), "Icon", Art("art/profile/info_exp.svg"), {240, 240},
                           {-380, 0});
    AddLabel(expPage.transform(), "Text",
             "Cada paso y cada noche de buen sueño te dan experiencia. ¡Llena la barra y sube de rango!", 44,
             {140, 0}, 700)
        .GetComponent<RectTransform>()
        ->SetHeight(400);

    GameObject& energyPage = UiBuilder::CreateRect(p, "EnergyPage", {1100, 440}, {0, 20});
    UiBuilder::CreateImage(energyPage.transform(), "Icon", Art("art/profile/info_energy.svg"), {240, 240},
                           {-380, 0});
    AddLabel(energyPage.transform(), "Text",
             "Caminar y dormir bien llenan tu energía. La necesitas para jugar los niveles.", 44, {140, 0},
             700)
        .GetComponent<RectTransform>()
        ->SetHeight(400);
    // Both pages share one size and position, so only one may show at a time; ShowEnergyPage swaps
    // them.
    energyPage.SetActive(false);

    paso::Button& next = AddContinueButton(p, {0, -330});
    auto& info = root.AddComponent<AvatarProgressionInfo>();
    info.title = title;
    info.continueButton = next;
    root.AddComponent<paso::Panel>().mainButton = next;
    info.expPanel = expPage;
    info.energyPanel = energyPage;
    // May be null, which OpenWristbandPanel tests for.
    info.wristbandPanel = wristbandPanel;
    return root;
}

}  // namespace paso::game
