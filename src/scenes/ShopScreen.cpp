#include "scenes/ShopScreen.h"

#include <string>

#include "items/CharacterElements.h"
#include "items/DisplayCoins.h"
#include "items/DisplayGems.h"
#include "items/ItemCatalogue.h"
#include "items/ItemsSpecs.h"
#include "items/ScrollviewBehaviour.h"
#include "items/ShopCanvasController.h"
#include "items/ShopScrollItemBehaviour.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBuilder.h"
#include "scenes/ShellSceneKit.h"
#include "shell/ButtonClickSound.h"
#include "shell/MainCanvasController.h"

namespace paso::game {

using Kit = ShellSceneKit;

namespace {

constexpr const char* kArt = "art/items/";
constexpr Vector2 kCardSize{300, 470};
constexpr Vector2 kTabSize{380, 120};
constexpr float kTabsY = 180.0f;
// The open tab's pointer, tucked this far under the tab's lip; it reaches into the list's frame.
constexpr Vector2 kPointerSize{100, 56};
constexpr float kPointerOverlap = 14.0f;
constexpr float kListY = -195.0f;

Sprite Art(const std::string& file) { return Sprite{std::string(kArt) + file}; }

Text& AddLabel(Transform& parent, std::string name, std::string text, float size, Vector2 box, Vector2 at,
               Color color) {
    Text& label = UiBuilder::CreateLabel(parent, std::move(name), std::move(text), size, box, at);
    label.font = Text::kTitleFont;
    label.color = color;
    label.raycastTarget = false;
    return label;
}

// A button made of a picture and a caption; it clicks. Its pressed state is the control's own
// tint: the shop's buttons take new actions while shown, which a sinking caption would not survive.
Button& AddButton(Transform& parent, std::string name, std::string caption, Sprite sprite, Vector2 size,
                  Vector2 at, float fontSize) {
    GameObject& o = UiBuilder::CreateRect(parent, std::move(name), size, at);
    o.AddComponent<Image>().sprite = std::move(sprite);
    auto& button = o.AddComponent<Button>();
    AddLabel(o.transform(), "Text", std::move(caption), fontSize, {size.x - 30, size.y - 20}, {0, 4},
             Color::White());
    o.AddComponent<ButtonClickSound>();
    return button;
}

// One card of the list: picture, healing badge, owned mark or padlock, price with its coin or gem (or
// the owned tick in its place), buy button.
void BuildShopCard(GameObject& root) {
    auto& rect = root.AddComponent<RectTransform>();
    rect.SetAnchors({0.0f, 0.5f}, {0.0f, 0.5f});
    rect.SetPivot({0.5f, 0.5f});
    rect.SetSizeDelta(kCardSize);
    rect.SetAnchoredPosition({0, 0});
    root.AddComponent<Image>().sprite = Art("card.svg");
    auto& card = root.AddComponent<ShopScrollItemBehaviour>();
    Transform& t = root.transform();

    Image& picture = UiBuilder::CreateImage(t, "ItemImage", Sprite{}, {220, 220}, {0, 90});
    picture.raycastTarget = false;
    Image& badge =
        UiBuilder::CreateImage(t, "EnergyContainer", Art("energy_badge.svg"), {150, 70}, {70, 196});
    badge.raycastTarget = false;
    Text& energy = AddLabel(badge.transform(), "EnergyValue", "+0", 38, {110, 60}, {16, 2}, Kit::kInk);
    Image& owned = UiBuilder::CreateImage(t, "AcquiredSign", Art("owned.svg"), {90, 90}, {-96, 190});
    owned.raycastTarget = false;
    owned.gameObject().SetActive(false);
    Image& lock = UiBuilder::CreateImage(t, "LockIcon", Art("locked.svg"), {90, 90}, {-96, 190});
    lock.raycastTarget = false;
    lock.gameObject().SetActive(false);
    Image& ownedMark = UiBuilder::CreateImage(t, "OwnedMark", Art("owned.svg"), {64, 64}, {0, -88});
    ownedMark.raycastTarget = false;
    ownedMark.gameObject().SetActive(false);
    Image& currency = UiBuilder::CreateImage(t, "CurrencyIcon", Sprite{}, {64, 64}, {-72, -88});
    currency.raycastTarget = false;
    Text& price = AddLabel(t, "ElementPrice", "0", 54, {150, 70}, {36, -86}, Kit::kInk);
    Button& buy = AddButton(t, "BuyButton", "Comprar", Art("buy_button.svg"), {240, 96}, {0, -168}, 44);

    card.itemImage = picture;
    card.energyContainer = badge.gameObject();
    card.energyValue = energy;
    card.acquiredSign = owned.gameObject();
    card.ownedMark = ownedMark.gameObject();
    card.lockIcon = lock.gameObject();
    card.currencyIcon = currency;
    card.elementPrice = price;
    card.buyButton = buy;
    card.coinSprite = Sprite{"art/shell/icon_coin.svg"};
    card.gemSprite = Sprite{"art/shell/icon_gem.svg"};
    card.purchaseSound = "sounds/coin.wav";
}

// The chosen tab is the one that cannot be pressed: it keeps its full colour, the others are dimmed,
// and a pointer under it reaches into the list it shows ("SelectedMark", hidden until chosen).
Button& AddTab(Transform& canvas, std::string name, std::string caption, float x, GameObject*& pointerOut) {
    Button& tab =
        AddButton(canvas, std::move(name), std::move(caption), Art("tab.svg"), kTabSize, {x, kTabsY}, 52);
    tab.colors.normalColor = Color{0.82f, 0.82f, 0.82f, 1.0f};
    tab.colors.highlightedColor = Color{0.92f, 0.92f, 0.92f, 1.0f};
    tab.colors.disabledColor = Color::White();
    Image& pointer =
        UiBuilder::CreateImage(tab.transform(), "SelectedMark", Art("tab_pointer.svg"), kPointerSize,
                               {0, -kTabSize.y / 2 - kPointerSize.y / 2 + kPointerOverlap});
    pointer.raycastTarget = false;
    pointer.gameObject().SetActive(false);
    pointerOut = &pointer.gameObject();
    return tab;
}

// The list: a frame that takes drags and the wheel, the clipped visible area and the content
// the cards go into, left to right from its left edge.
ScrollviewBehaviour& AddShopList(Transform& canvas, CharacterElements& looks, ItemsSpecs& specs) {
    Image& frame =
        UiBuilder::CreateImage(canvas, "ShopScroll", Art("list_frame.svg"), {1440, 600}, {0, kListY});
    GameObject& list = frame.gameObject();
    GameObject& view = UiBuilder::CreateRect(frame.transform(), "Viewport", {1380, 540}, {0, 6});
    view.AddComponent<RectMask2D>();
    GameObject& content = UiBuilder::CreateRect(view.transform(), "Content", {0, 0});
    auto* rect = content.GetComponent<RectTransform>();
    rect->SetAnchors({0.0f, 0.5f}, {0.0f, 0.5f});
    rect->SetPivot({0.0f, 0.5f});
    rect->SetSizeDelta({0, 0});
    rect->SetAnchoredPosition({0, 0});
    auto& scroll = list.AddComponent<ScrollRect>();
    scroll.viewport = view.GetComponent<RectTransform>();
    scroll.content = rect;
    scroll.vertical = false;

    auto& behaviour = list.AddComponent<ScrollviewBehaviour>();
    behaviour.sceneName = ShopScreen::kSceneName;
    behaviour.itemsSpecs = specs;
    behaviour.characterElements = looks;
    behaviour.scrollBackgroundRect = frame.GetComponent<RectTransform>();
    behaviour.scrollViewRect = view.GetComponent<RectTransform>();
    behaviour.container = content;
    behaviour.scrollItemTemplate = Template{"ShopItem", BuildShopCard};
    list.SetActive(false);
    return behaviour;
}

}  // namespace

void ShopScreen::Build(Engine& engine) {
    Kit::AddSharedObjects(engine);
    Kit::AddCamera(engine, Kit::kSky);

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
    Kit::AddBackground(c, "game_background.svg");
    Kit::AddTitle(c, "Title", "Tienda", 120, {0, 315}).color = Kit::kOrange;
    MainCanvasController& bar = Kit::AddGameTopBar(c, Kit::TopBarButton::Home);
    bar.coins->gameObject().AddComponent<DisplayCoins>();
    bar.gems->gameObject().AddComponent<DisplayGems>();

    Image& hintFrame = UiBuilder::CreateImage(c, "ShopHint", Art("list_frame.svg"), {1440, 600}, {0, kListY});
    Text& hint =
        AddLabel(hintFrame.transform(), "Text", "¡Toca Peinados, Trajes o Pociones para ver qué hay!", 60,
                 {1200, 300}, {0, 0}, Kit::kInk);
    hint.wrap = true;
    Kit::Spoken(hint);
    ScrollviewBehaviour& list = AddShopList(c, looks, specs);
    // Over the list: the open tab's pointer reaches into it.
    GameObject *hairMark = nullptr, *skinMark = nullptr, *potionMark = nullptr;
    Button& hair = AddTab(c, "HairTab", "Peinados", -420, hairMark);
    Button& skin = AddTab(c, "SkinTab", "Trajes", 0, skinMark);
    Button& potion = AddTab(c, "PotionsTab", "Pociones", 420, potionMark);

    auto& shop = canvas.AddComponent<ShopCanvasController>();
    shop.shopScroll = list;
    shop.hairs = hair;
    shop.skins = skin;
    shop.potions = potion;
    shop.hairsMark = hairMark;
    shop.skinsMark = skinMark;
    shop.potionsMark = potionMark;
    Kit::AddSettingsPopUp(c);
}

}  // namespace paso::game
