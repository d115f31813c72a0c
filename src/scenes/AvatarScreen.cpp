/*
 * Puts the avatar editor scene together in code and connects its parts before handing over to the
 * behaviours. The helpers in the unnamed namespace create one piece of the screen and return its
 * behaviour, or pass a second one back through a pointer parameter. Build() calls them in drawing
 * order, since later children of the canvas cover earlier ones, and then sets the links between
 * pieces, which can't be set until both ends exist. The list and the stats pop-up are built
 * complete and then switched off. At the end the canvas controller receives the avatar, slots,
 * gender buttons and panels and is linked back into two of them.
 */
#include "scenes/AvatarScreen.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "items/AvatarCanvasController.h"
#include "items/CharacterElements.h"
#include "items/ContainerTouchBehaviour.h"
#include "items/ItemCatalogue.h"
#include "items/ItemsSpecs.h"
#include "items/PanelStats.h"
#include "items/ScrollViewImageBehaviour.h"
#include "items/ScrollviewBehaviour.h"
#include "items/SkinToneBehaviour.h"
#include "items/SkinTonePanelBehaviuor.h"
#include "items/StatsPanelBehaviour.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/ui/Animator.h"
#include "platform/ui/AnimatorController.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Panel.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/SpriteRenderer.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBuilder.h"
#include "play/Player.h"
#include "scenes/AvatarBuilder.h"
#include "scenes/ShellSceneKit.h"
#include "shell/ButtonClickSound.h"
#include "shell/MainCanvasController.h"
#include "shell/PopUpSettings.h"

namespace paso::game {

using Kit = ShellSceneKit;

namespace {

constexpr const char* kArt = "art/items/";
// The avatar stands at the world's origin, the middle of the screen at any shape, this much
// bigger than in a level.
constexpr float kAvatarScale = 2.6f;
// The home picture drawn behind it covers the camera's view up to a 2.4:1 screen.
constexpr float kBackdropPixelsPerUnit = 80.0f;
// The item list and its items.
constexpr Vector2 kListSize{1300, 300};
// The list's visible area is 270 high, so a 220 tile, and the 250 frame around a chosen one, both
// fit without being clipped at top or bottom.
constexpr Vector2 kItemSize{220, 220};
// The energy bar, and how fast it fills: a whole bar in about one and a half seconds.
constexpr Vector2 kBarSize{440, 56};
// Canvas units per second along the bar's width: 440 / 300 is about 1.47 seconds.
constexpr float kEnergySpeed = 300.0f;
// The count also fixes the picture names, tone_0.svg to tone_3.svg, and the grid in AddList has
// room for four: an id of 4 would land on the place of id 2.
constexpr int kTones = 4;
// Goes together with the font size set on the name field in AddStatsPanel; a longer limit needs a
// smaller font or a wider field.
constexpr int kNickNameLength = 16;
// The rank letter on the shield's cream middle, in the shield's purple.
constexpr Color kRankInk = Color::FromBytes(69, 39, 160);

// For pictures under art/items; those from the shell, profile and account folders are given with
// their whole path.
Sprite Art(const std::string& file) { return Sprite{std::string(kArt) + file}; }

Text& AddLabel(Transform& parent, std::string name, std::string text, float size, Vector2 box, Vector2 at,
               Color color = Kit::kInk) {
    // The text is centred in its box, so callers that want a column edge change the alignment on
    // the returned label.
    Text& label = UiBuilder::CreateLabel(parent, std::move(name), std::move(text), size, box, at);
    label.font = Text::kTitleFont;
    label.color = color;
    label.alignment = TextAnchor::MiddleCenter;
    // A label often lies on a button or tile; without this it could take the press meant for what
    // is under it.
    label.raycastTarget = false;
    return label;
}

// A pill button with a caption, in the look of the shop's buttons: it clicks and tints while held.
Button& AddPillButton(Transform& parent, std::string name, std::string caption, const std::string& sprite,
                      Vector2 size, Vector2 at, float fontSize = 48) {
    GameObject& o = UiBuilder::CreateRect(parent, std::move(name), size, at);
    o.AddComponent<Image>().sprite = Sprite{"art/shell/" + sprite};
    auto& button = o.AddComponent<Button>();
    // The caption's box keeps 15 units free at the left and right and 10 above and below: a 170 by
    // 110 button leaves 140 by 90 for text.
    AddLabel(o.transform(), "Text", std::move(caption), fontSize, {size.x - 30, size.y - 20}, {0, 4},
             Color::White());
    o.AddComponent<ButtonClickSound>();
    return button;
}

// The gender buttons: the chosen one is bright, cannot be pressed and wears a tick.
Button& AddGenderButton(Transform& parent, std::string name, std::string caption, Vector2 at) {
    Button& button =
        AddPillButton(parent, std::move(name), std::move(caption), "button_wide.svg", {250, 110}, at, 52);
    // The usual meaning of the colours is turned round: the chosen button is the disabled one, so
    // the disabled colour is full white and the one that can still be pressed is dimmed to 0.75.
    button.colors.normalColor = Color{0.75f, 0.75f, 0.75f, 1.0f};
    button.colors.highlightedColor = Color{0.88f, 0.88f, 0.88f, 1.0f};
    button.colors.disabledColor = Color::White();
    // Centred at (110, 40) on a 250 by 110 button, the 64-unit tick reaches 17 units past the
    // right and top edges, like a badge on the corner.
    Image& tick = UiBuilder::CreateImage(button.transform(), "Tick", Sprite{"art/account/hint_correct.svg"},
                                         {64, 64}, {110, 40});
    tick.raycastTarget = false;
    tick.gameObject().SetActive(false);
    return button;
}

// Ties an object to the middle of its parent's bottom edge, with fromBottom as the new height. The
// x offset is carried over, so a pair placed at -140 and 140 stays a pair. The object must have a
// RectTransform, as the pointer is used unchecked.
void AnchorBottom(GameObject& o, float fromBottom) {
    auto* rect = o.GetComponent<RectTransform>();
    rect->SetAnchors({0.5f, 0.0f}, {0.5f, 0.0f});
    rect->SetAnchoredPosition({rect->anchoredPosition().x, fromBottom});
}

// One slot of the left column: a tile with the item's picture and its name beside it.
ContainerTouchBehaviour& AddSlot(Transform& canvas, const std::string& name, const char* kind,
                                 std::string caption, float y) {
    // Anchored to the left edge's middle: a 210-wide tile centred at 150 leaves 45 units to the
    // edge of the screen, whatever the screen's width.
    GameObject& tile = UiBuilder::CreateRect(canvas, name, {210, 210}, {150, y}, {0.0f, 0.5f});
    tile.AddComponent<Image>().sprite = Art("slot.svg");
    // Starts with no sprite and switched off, so a slot without an item shows the bare tile and
    // not a blank picture.
    Image& picture = UiBuilder::CreateImage(tile.transform(), "ItemImage", Sprite{}, {200, 200}, {0, 4});
    picture.raycastTarget = false;
    picture.preserveAspect = true;
    picture.gameObject().SetActive(false);
    auto& slot = tile.AddComponent<ContainerTouchBehaviour>();
    // The keys and a controller reach the slot too; their press is a tap on it.
    tile.AddComponent<Selectable>();
    // The kind is what tells the three slots apart for the behaviour; the object's name and the
    // Spanish caption are separate from it.
    slot.containerName = kind;
    slot.itemImage = picture;
    // Ink reads on the sky and on the clouds that pass behind at wide screens.
    Text& label = AddLabel(canvas, name + "Caption", std::move(caption), 52, {260, 80}, {400, y});
    // AddLabel has no parameter for anchors, so the caption is moved to the tile's anchor
    // afterwards and its position given again, now measured from the left edge. Its box then
    // starts at 400 - 130 = 270, 15 units right of the tile.
    label.GetComponent<RectTransform>()->SetAnchors({0.0f, 0.5f}, {0.0f, 0.5f});
    label.GetComponent<RectTransform>()->SetAnchoredPosition({400, y});
    label.alignment = TextAnchor::MiddleLeft;
    return slot;
}

// One item of the editor's list: its picture on a tile, the frame of the chosen one, and for
// potions the number owned and the healing.
void BuildEditorItem(GameObject& root) {
    // Used as the list's item template, so it starts from a bare object and has to add the
    // RectTransform itself. With anchors at the left middle, an item's x counts from the left end
    // of the content.
    auto& rect = root.AddComponent<RectTransform>();
    rect.SetAnchors({0.0f, 0.5f}, {0.0f, 0.5f});
    rect.SetPivot({0.5f, 0.5f});
    rect.SetSizeDelta(kItemSize);
    rect.SetAnchoredPosition({0, 0});
    root.AddComponent<Image>().sprite = Art("slot.svg");
    auto& item = root.AddComponent<ScrollViewImageBehaviour>();
    root.AddComponent<Selectable>();
    Transform& t = root.transform();
    Image& picture = UiBuilder::CreateImage(t, "ItemImage", Sprite{}, {200, 200}, {0, 4});
    picture.raycastTarget = false;
    item.item = picture.gameObject();
    // Healing badge and quantity share this parent, so one switch shows or hides both. It starts
    // off, which is right for hair and skins.
    GameObject& tags = UiBuilder::CreateRect(t, "PotionTags", {220, 60}, {0, -80});
    tags.SetActive(false);
    Image& badge =
        UiBuilder::CreateImage(tags.transform(), "Healing", Art("energy_badge.svg"), {120, 56}, {50, 0});
    badge.raycastTarget = false;
    Text& healing = AddLabel(badge.transform(), "Value", "", 34, {90, 50}, {12, 2});
    Text& quantity = AddLabel(tags.transform(), "Quantity", "", 44, {100, 56}, {-60, 0});
    item.potionTags = tags;
    item.potionQuantity = quantity;
    item.healingValue = healing;
    // Created last so that it draws over the picture and the tags. It is 15 units larger than the
    // tile on every side, and ignores touches so that this rim doesn't catch them.
    Image& border = UiBuilder::CreateImage(t, "Border", Art("item_frame.svg"), {250, 250});
    border.raycastTarget = false;
    border.gameObject().SetActive(false);
    item.border = border.gameObject();
    item.healingSounds = {"sounds/heal.wav"};
}

// The list along the bottom: the tone panel on its left (shown for the hair list only), the
// visible area that scrolls sideways, and the OK and Use buttons on its right.
ScrollviewBehaviour& AddList(Transform& canvas, CharacterElements& looks, ItemsSpecs& specs,
                             SkinTonePanelBehaviuor*& tonesOut) {
    Image& frame = UiBuilder::CreateImage(canvas, "Inventory", Art("list_frame.svg"), kListSize, {60, 0});
    GameObject& list = frame.gameObject();
    auto* frameRect = list.GetComponent<RectTransform>();
    // The pivot moves to the left edge, so a change of width moves the right edge alone. The x
    // makes up for it: a frame centred at 60 and 1300 wide has its left edge at 60 - 650 = -590.
    // At a height of 175 the frame covers 25 to 325 above the screen's bottom.
    frameRect->SetAnchors({0.5f, 0.0f}, {0.5f, 0.0f});
    frameRect->SetPivot({0.0f, 0.5f});
    frameRect->SetAnchoredPosition({60 - kListSize.x / 2, 175});

    GameObject& view = UiBuilder::CreateRect(frame.transform(), "Viewport", {kListSize.x * 0.83f, 270});
    auto* viewRect = view.GetComponent<RectTransform>();
    viewRect->SetPivot({0.0f, 0.5f});
    // Clips the items that are scrolled beyond the visible area, which would otherwise be drawn
    // over the buttons and the tone panel.
    view.AddComponent<RectMask2D>();
    GameObject& content = UiBuilder::CreateRect(view.transform(), "Content", {0, 0});
    auto* contentRect = content.GetComponent<RectTransform>();
    // Anchor and pivot both sit on the left edge, so the content begins at the left of the visible
    // area and grows to the right. It has no size yet; the list behaviour gets it as its
    // container.
    contentRect->SetAnchors({0.0f, 0.5f}, {0.0f, 0.5f});
    contentRect->SetPivot({0.0f, 0.5f});
    contentRect->SetAnchoredPosition({0, 0});
    auto& scroll = list.AddComponent<ScrollRect>();
    scroll.viewport = viewRect;
    scroll.content = contentRect;
    scroll.vertical = false;

    // Tones in a two-by-two grid in the list's left part.
    GameObject& tones = UiBuilder::CreateRect(frame.transform(), "SkinTonePanel", {190, 260});
    auto* tonesRect = tones.GetComponent<RectTransform>();
    tonesRect->SetAnchors({0.0f, 0.5f}, {0.0f, 0.5f});
    tonesRect->SetAnchoredPosition({116, 0});
    auto& tonePanel = tones.AddComponent<SkinTonePanelBehaviuor>();
    for (int id = 0; id < kTones; ++id) {
        // Ids run row by row: 0 top left, 1 top right, 2 bottom left, 3 bottom right.
        const Vector2 at{id % 2 == 0 ? -44.0f : 44.0f, id < 2 ? 58.0f : -58.0f};
        Image& swatch = UiBuilder::CreateImage(tones.transform(), "Tone" + std::to_string(id),
                                               Art("tone_" + std::to_string(id) + ".svg"), {96, 96}, at);
        auto& tone = swatch.gameObject().AddComponent<SkinToneBehaviour>();
        swatch.gameObject().AddComponent<Selectable>();
        tone.toneID = id;
        tone.skinTonePanelBehaviuor = tonePanel;
        swatch.gameObject().AddComponent<ButtonClickSound>();
        // The ring is wider than its swatch and overlaps the neighbour: tone 0's ring reaches x =
        // -44 + 62 = 18, while tone 1's swatch starts at -4. It must ignore touches, or it would
        // take presses meant for the next tone.
        Image& ring =
            UiBuilder::CreateImage(swatch.transform(), "Boarder", Art("tone_frame.svg"), {124, 124});
        ring.raycastTarget = false;
        ring.gameObject().SetActive(false);
        tone.boarder = ring.gameObject();
    }
    // The return value is the list behaviour, so the tone panel goes back this way for Build() to
    // connect to the canvas controller.
    tonesOut = &tonePanel;

    Text& empty = AddLabel(frame.transform(), "EmptyHint", "Aún no tienes pociones. ¡Búscalas en la Tienda!",
                           48, {900, 200}, {-60, 0});
    empty.wrap = true;
    Kit::Spoken(empty);
    empty.gameObject().SetActive(false);
    // OK and Use have the same size and the same place, x = 650 - 100 = 550, so one of them has to
    // be hidden while the other shows. The list starts with OK.
    Button& ok = AddPillButton(frame.transform(), "OkButton", "OK", "button_wide.svg", {170, 110},
                               {kListSize.x / 2 - 100, 0});
    Button& use = AddPillButton(frame.transform(), "UseButton", "Usar", "button_wide_red.svg", {170, 110},
                                {kListSize.x / 2 - 100, 0});
    use.gameObject().SetActive(false);
    // While the list is open the keys and a controller stay in it, and B or Escape closes it as OK does.
    list.AddComponent<Panel>().cancelButton = ok;

    auto& behaviour = list.AddComponent<ScrollviewBehaviour>();
    behaviour.sceneName = ScrollviewBehaviour::kHomeScene;
    behaviour.itemsSpecs = specs;
    behaviour.characterElements = looks;
    behaviour.skinTonePanelBehaviuor = tonePanel;
    behaviour.scrollBackgroundRect = frameRect;
    behaviour.scrollViewRect = viewRect;
    behaviour.container = content;
    behaviour.scrollItemTemplate = Template{"EditorItem", BuildEditorItem};
    behaviour.ok = ok.gameObject();
    behaviour.use = use.gameObject();
    behaviour.emptyHint = empty.gameObject();
    return behaviour;
}

// Template for one mark under the energy bar. It sets a size but no position, which is left to
// whoever places the marks in the container.
void BuildSlotMark(GameObject& root) {
    auto& rect = root.AddComponent<RectTransform>();
    rect.SetSizeDelta({120, 70});
    auto& image = root.AddComponent<Image>();
    image.sprite = Sprite{"art/profile/energy_slot.svg"};
    image.preserveAspect = true;
    image.raycastTarget = false;
}

// The energy panel on the right: nickname with its pencil, rank, the bar with its percentage and
// the slot marks, the potion button and the stats button.
StatsPanelBehaviour& AddStatsPanel(Transform& canvas, GameObject* events, Button*& statsButton) {
    Image& card = UiBuilder::CreateImage(canvas, "StatsPanel", Art("stats_panel.svg"), {520, 660}, {0, -30});
    auto* cardRect = card.GetComponent<RectTransform>();
    // Re-anchored to the right edge, so the position is given again: centred at -300 and 520 wide,
    // the card ends 40 units from the edge of the screen.
    cardRect->SetAnchors({1.0f, 0.5f}, {1.0f, 0.5f});
    cardRect->SetAnchoredPosition({-300, -30});
    card.raycastTarget = false;
    Transform& p = card.transform();
    auto& stats = card.gameObject().AddComponent<StatsPanelBehaviour>();

    InputField& name = UiBuilder::CreateInputField(p, "NameField", "Tu nombre", {340, 96}, {-58, 250});
    name.characterLimit = kNickNameLength;
    // The field's own text is found by its child name; if there is no such child the field keeps
    // its default look.
    if (Transform* t = name.transform().Find("Text")) {
        Text* label = t->gameObject().GetComponent<Text>();
        label->font = Text::kTitleFont;
        label->fontSize = 28;  // a whole 16-letter name fits the field
        label->color = Kit::kInk;
    }
    name.GetComponent<Image>()->sprite = Sprite{"art/account/input_field.svg"};
    Button& edit = Kit::AddRoundButton(p, "EditNameButton", "icon_shop.svg", 110, {183, 250});
    // Replaces the shell icon passed above with the pencil from the items folder. This relies on
    // the round button having a child named "Icon" with an Image on it.
    edit.transform().Find("Icon")->gameObject().GetComponent<Image>()->sprite = Art("icon_edit.svg");
    edit.gameObject().AddComponent<ButtonClickSound>();
    // The button shows a picture and no words, so the text to be spoken is given here.
    Kit::SpokenAs(edit, "Cambiar el nombre");
    Text& warning = AddLabel(p, "NameWarning", "", 40, {460, 50}, {0, 180}, Color::FromBytes(198, 40, 40));
    Kit::Spoken(warning);

    AddLabel(p, "RankCaption", "Rango", 52, {200, 70}, {-90, 110});
    Image& badge =
        UiBuilder::CreateImage(p, "RankBadge", Sprite{"art/profile/rank_badge.svg"}, {120, 120}, {80, 110});
    badge.raycastTarget = false;
    Text& letter = AddLabel(badge.transform(), "Letter", "", 64, {120, 120}, {0, 6}, kRankInk);

    AddLabel(p, "EnergyCaption", "Energía", 52, {400, 70}, {0, 33});
    Image& track = UiBuilder::CreateImage(p, "EnergyBar", Art("energy_track.svg"), kBarSize, {0, -35});
    track.raycastTarget = false;
    // Has the size of the track and clips the fill, which is moved in from the left and not
    // stretched.
    GameObject& mask = UiBuilder::CreateRect(track.transform(), "Mask", kBarSize);
    mask.AddComponent<RectMask2D>();
    Image& fill =
        UiBuilder::CreateImage(mask.transform(), "Fill", Sprite{"art/profile/energy_fill.svg"}, kBarSize);
    fill.raycastTarget = false;
    auto* fillRect = fill.GetComponent<RectTransform>();
    // The fill's right edge is the pivot and the mask's left edge the anchor, so x is the visible
    // length: 0 hides the fill completely, 220 shows half and 440 the whole bar. Changing the
    // pivot or the anchors would break that relation.
    fillRect->SetAnchors({0.0f, 0.5f}, {0.0f, 0.5f});
    fillRect->SetPivot({1.0f, 0.5f});
    fillRect->SetAnchoredPosition({0, 0});
    Text& percent = AddLabel(p, "EnergyText", "", 44, {400, 60}, {0, -92});
    // A fully transparent image that serves as the box for the slot marks; it is as wide as the
    // bar so that the marks can line up beneath it.
    Image& marks = UiBuilder::CreateImage(p, "Slots", Sprite{}, {kBarSize.x, 70}, {0, -155});
    marks.color = Color{1, 1, 1, 0};
    marks.raycastTarget = false;

    // In the energy button's place once the energy is full.
    Image& fullSign =
        UiBuilder::CreateImage(p, "EnergyFull", Sprite{"art/shell/counter.svg"}, {230, 100}, {-120, -245});
    fullSign.raycastTarget = false;
    AddLabel(fullSign.transform(), "Text", "¡Llena!", 44, {210, 80}, {0, 2}, Kit::kOrange);
    fullSign.gameObject().SetActive(false);
    Button& energy =
        AddPillButton(p, "EnergyButton", "Pociones", "button_wide.svg", {230, 110}, {-120, -245}, 40);
    Button& more =
        AddPillButton(p, "StatsButton", "Logros", "button_wide_red.svg", {200, 110}, {125, -245}, 44);

    // Hands over the parts made above. The list, its panel and the canvas controller don't exist
    // yet, so Build() sets those three links later.
    stats.editNameButton = edit.gameObject();
    stats.energyButton = energy.gameObject();
    stats.nameTextArea = name;
    stats.nameWarning = warning;
    stats.rankObject = letter;
    stats.energyFill = fill.gameObject();
    stats.energyLevelObject = percent;
    stats.slotsContainer = marks;
    stats.energySlotTemplate = Template{"EnergySlot", BuildSlotMark};
    stats.eventSys = events;
    stats.energyFullSign = fullSign.gameObject();
    stats.energySpeed = kEnergySpeed;
    stats.disabledSlotColor = Color{0.35f, 0.35f, 0.35f, 0.45f};
    stats.filledSlotSprite = Sprite{"art/profile/energy_slot.svg"};
    stats.emptySlotSprite = Sprite{"art/profile/energy_slot_empty.svg"};
    statsButton = &more;
    return stats;
}

// The stats pop-up: experience toward the next rank and the counters, two columns of
// caption and number.
PanelStats& AddStatsPopUp(Transform& canvas) {
    // Covers the whole canvas with a dark veil, which also keeps presses from reaching the editor
    // behind the pop-up.
    GameObject& root = UiBuilder::CreateStretched(canvas, "PanelStats");
    root.AddComponent<Image>().color = Color{0.05f, 0.05f, 0.2f, 0.55f};
    // PanelStats has its own names for the trigger, state and event but runs on the settings
    // pop-up's controller. If the names drifted apart, the build stops here instead of the
    // animation failing to respond at run time.
    static_assert(std::string_view(PanelStats::kHideTrigger) == PopUpSettings::kHideTrigger &&
                      std::string_view(PanelStats::kShowState) == PopUpSettings::kShowState &&
                      std::string_view(PanelStats::kHiddenEvent) == PopUpSettings::kHiddenEvent,
                  "the stats pop-up plays the settings pop-up's animation");
    root.AddComponent<Animator>().SetController(Kit::PopUpAnimation());
    auto& panelStats = root.AddComponent<PanelStats>();
    Image& panel =
        UiBuilder::CreateImage(root.transform(), "Panel", Sprite{"art/shell/panel.svg"}, {1200, 860});
    Transform& p = panel.transform();
    Kit::AddTitle(p, "Title", "Mis logros", 76, {0, 350});

    Image& current = UiBuilder::CreateImage(p, "CurrentRank", Sprite{"art/profile/rank_badge.svg"},
                                            {130, 130}, {-470, 200});
    Image& next =
        UiBuilder::CreateImage(p, "NextRank", Sprite{"art/profile/rank_badge.svg"}, {130, 130}, {470, 200});
    Image& expTrack = UiBuilder::CreateImage(p, "ExpBar", Art("energy_track.svg"), {760, 60}, {0, 200});
    Image& expFill =
        UiBuilder::CreateImage(expTrack.transform(), "Fill", Sprite{"art/profile/exp_fill.svg"}, {760, 60});
    // Unlike the energy bar, this one is cut to a share of its width by the image itself and needs
    // no mask.
    expFill.type = Image::Type::Filled;
    expFill.fillMethod = Image::FillMethod::Horizontal;
    AddLabel(p, "ExpCaption", "Experiencia para el siguiente rango", 40, {760, 60}, {0, 125});

    // Two columns of caption and number: the player's counters, and the bosses beaten.
    struct Row {
        const char* name;
        const char* caption;
        // A pointer to the member that receives the number's label, so the loop can create a row
        // and store it in the right field without a case for each.
        Ref<Text> PanelStats::*field;
    };
    // The order decides the column: the first four rows go left, the rest right under the bosses'
    // heading. A row added to the first group also needs the 4 in the loop changed.
    const std::array<Row, 7> rows{{{"Steps", "Pasos", &PanelStats::stepsText},
                                   {"Levels", "Niveles", &PanelStats::levelsText},
                                   {"Enemies", "Enemigos", &PanelStats::enemiesText},
                                   {"Medals", "Medallas", &PanelStats::medalsText},
                                   {"Rodiri", "Rodiri", &PanelStats::rodiriText},
                                   {"Zorariz", "Zorariz", &PanelStats::zorarizText},
                                   {"Vivired", "Vivired", &PanelStats::viviredText}}};
    AddLabel(p, "BossesCaption", "Jefes vencidos", 44, {480, 70}, {280, 40}, Kit::kOrange);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const bool left = i < 4;
        const float x = left ? -520.0f : 40.0f;
        // The right column starts 90 units lower to leave room for its heading at 40. Row 3 gives
        // 40 - 270 = -230 and row 6 gives -50 - 180 = -230, so both columns end level.
        const float y = (left ? 40.0f : -50.0f) - 90.0f * static_cast<float>(left ? i : i - 4);
        // Each column is 480 wide from x: the caption's box begins at x and the number's box ends
        // at x + 480. On the left that is -520 to -40, on the right 40 to 520.
        Text& caption =
            AddLabel(p, std::string(rows[i].name) + "Caption", rows[i].caption, 48, {280, 70}, {x + 140, y});
        caption.alignment = TextAnchor::MiddleLeft;
        Text& value =
            AddLabel(p, std::string(rows[i].name) + "Text", "0", 52, {200, 70}, {x + 380, y}, Kit::kOrange);
        value.alignment = TextAnchor::MiddleRight;
        panelStats.*(rows[i].field) = value;
    }
    Button& close = Kit::AddRoundButton(p, "CloseButton", "icon_close.svg", 130, {545, 375});
    // The listener lives on after this function returns, so it keeps a Ref of its own and tests it
    // before use.
    const Ref<PanelStats> self(panelStats);
    close.onClick.AddListener([self] {
        if (self) self->Hide();
    });
    auto& keys = root.AddComponent<Panel>();
    keys.mainButton = close;
    keys.cancelButton = close;

    panelStats.expBar = expFill;
    panelStats.currentRankText =
        AddLabel(current.transform(), "Letter", "", 72, {130, 130}, {0, 6}, kRankInk);
    panelStats.nextRankText = AddLabel(next.transform(), "Letter", "", 72, {130, 130}, {0, 6}, kRankInk);
    // Switched off once everything is built and bound; the stats button made in AddStatsPanel
    // switches it on.
    root.SetActive(false);
    return panelStats;
}

// The avatar as a dressed model: it stands still, takes no input and spends no energy.
Player& AddAvatar(Engine& engine) {
    Player& player = AvatarBuilder::Create(engine, {0.0f, 0.0f, 0.0f});
    player.transform().SetLocalScale({kAvatarScale, kAvatarScale, 1.0f});
    // This scene has no ground, so with a moving body the avatar would fall out of view under
    // gravity.
    if (auto* body = player.GetComponent<Rigidbody2D>()) body->SetBodyType(RigidbodyType2D::Static);
    player.canMove = false;
    player.canJump = false;
    player.canAttack = false;
    player.groundedWithoutPlatform = true;
    player.runSpeed = 0.0f;
    // A slow jog in place.
    if (player.anim) player.anim->SetFloat("SpeedMultiplier", 0.3f);
    return player;
}

}  // namespace

void AvatarScreen::Build(Engine& engine) {
    Kit::AddSharedObjects(engine);
    GameObject& camera = Kit::AddCamera(engine, Kit::kSky);
    // A child of the camera, 10 units in front of it, so the picture stays in view wherever the
    // camera is; the sorting order of -10 puts it behind the avatar.
    GameObject& backdrop = engine.CreateObject("Background", &camera.transform());
    backdrop.transform().SetLocalPosition({0, 0, 10});
    auto& picture = backdrop.AddComponent<SpriteRenderer>();
    picture.sprite = Sprite{"art/shell/home_background.svg"};
    // Has to follow the assignment of the sprite, which replaces the whole Sprite, this value
    // included.
    picture.sprite.pixelsPerUnit = kBackdropPixelsPerUnit;
    picture.sortingOrder = -10;
    Player& avatar = AddAvatar(engine);

    // The catalogues, with the owned items of the profile.
    ItemCatalogue& catalogue = ItemCatalogue::Shared();
    GameObject& items = engine.CreateObject("Items");
    auto& looks = items.AddComponent<CharacterElements>();
    looks.boyHairStyles = catalogue.boyHairStyles;
    looks.girlHairStyles = catalogue.girlHairStyles;
    looks.boySkins = catalogue.boySkins;
    looks.girlSkins = catalogue.girlSkins;
    auto& specs = items.AddComponent<ItemsSpecs>();
    specs.potions = catalogue.potions;

    GameObject& canvas = Kit::AddCanvas(engine, MainCanvasController::kCanvasName);
    Transform& c = canvas.transform();
    // Stays null if the scene has no event system, and the stats panel is then given null.
    GameObject* events = nullptr;
    if (auto* system = engine.FindObjectOfType<EventSystem>(true)) events = &system->gameObject();
    Kit::AddGameTopBar(c, Kit::TopBarButton::Home);

    ContainerTouchBehaviour& hair = AddSlot(c, "HairSlot", "Hair", "Peinado", 190);
    ContainerTouchBehaviour& skin = AddSlot(c, "SkinSlot", "Skin", "Traje", -25);
    ContainerTouchBehaviour& item = AddSlot(c, "ItemSlot", "Potions", "Poción", -240);

    // Made before the list so that the open list covers them: they take up 180 to 290 above the
    // bottom edge, inside the list's 25 to 325. The height of 0 given here is replaced by
    // AnchorBottom().
    Button& male = AddGenderButton(c, "MaleButton", "Niño", {-140, 0});
    Button& female = AddGenderButton(c, "FemaleButton", "Niña", {140, 0});
    AnchorBottom(male.gameObject(), 235);
    AnchorBottom(female.gameObject(), 235);

    // This pointer and tones below are filled in by AddStatsPanel() and AddList(), and are used
    // without a check further down, so those calls must come first.
    Button* statsButton = nullptr;
    StatsPanelBehaviour& stats = AddStatsPanel(c, events, statsButton);
    SkinTonePanelBehaviuor* tones = nullptr;
    ScrollviewBehaviour& list = AddList(c, looks, specs, tones);
    // The stats panel and the list refer to each other, so the links are made once both exist.
    list.statsPanelBehaviour = stats;
    stats.scrollviewBehaviour = list;
    stats.scrollPanel = list.gameObject();
    // The three slots share one list, so they get the same behaviour and the same panel to open.
    for (ContainerTouchBehaviour* slot : {&hair, &skin, &item}) {
        slot->scrollviewBehaviour = list;
        slot->inventoryPanel = list.gameObject();
    }
    PanelStats& popUp = AddStatsPopUp(c);
    // Captured by value, because the local reference to the pop-up ends with Build() while the
    // button's listener remains.
    const Ref<GameObject> popUpObject(popUp.gameObject());
    statsButton->onClick.AddListener([popUpObject] {
        if (popUpObject) popUpObject->SetActive(true);
    });
    list.gameObject().SetActive(false);

    // Added after the rest because it needs a reference to nearly every piece; the stats and tone
    // panels then get their way back to it.
    auto& editor = canvas.AddComponent<AvatarCanvasController>();
    editor.player = avatar;
    editor.statsPanelBehaviour = stats;
    editor.scrollviewBehaviour = list;
    editor.skinTonePanelBehaviuor = *tones;
    editor.hairContainerBehaviour = hair;
    editor.skinContainerBehaviour = skin;
    editor.itemContainerBehaviour = item;
    editor.maleButton = male;
    editor.femaleButton = female;
    stats.avatarCanvasController = editor;
    tones->avatarCanvasController = editor;
    // Last on the canvas, so that the settings pop-up draws above the editor, the list and the
    // stats pop-up.
    Kit::AddSettingsPopUp(c);
}

}  // namespace paso::game
