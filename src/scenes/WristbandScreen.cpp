#include "scenes/WristbandScreen.h"

#include <string>

#include "band/ConnectWristband.h"
#include "band/WristbandSearchBehaviour.h"
#include "platform/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Panel.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBuilder.h"
#include "scenes/ShellSceneKit.h"
#include "shell/ButtonClickSound.h"
#include "shell/RepositionButtonObject.h"

namespace paso::game {

using Kit = ShellSceneKit;

namespace {

Sprite Art(const std::string& file) { return Sprite{"art/band/" + file}; }

constexpr Color kBackdrop{0.05f, 0.05f, 0.2f, 0.55f};
// Wide enough for the longest title, "Obteniendo datos de la pulsera.", on one line in the frame's band.
constexpr Vector2 kCardSize{1440, 860};
constexpr float kTitleY = kCardSize.y / 2 - 82;
constexpr Vector2 kBandButtonSize{900, 150};
constexpr float kPressDepth = -8.0f;
constexpr Vector2 kMessageButtonSize{620, 150};

// One card of the screen, switched off: the frame with its top band left empty for the shared title.
Transform& AddCard(Transform& screen, std::string name) {
    Image& card = UiBuilder::CreateImage(screen, std::move(name), Sprite{"art/shell/panel.svg"}, kCardSize);
    card.gameObject().SetActive(false);
    // Each card takes the keys while shown; its main button is set where it has one.
    card.gameObject().AddComponent<paso::Panel>();
    return card.transform();
}

Text& AddBody(Transform& parent, std::string name, std::string text, Vector2 box, Vector2 at) {
    Text& label = UiBuilder::CreateLabel(parent, std::move(name), std::move(text), 52, box, at);
    Kit::Spoken(label);
    label.color = Kit::kInk;
    label.alignment = paso::TextAnchor::MiddleCenter;
    return label;
}

Image& AddPicture(Transform& parent, std::string name, const std::string& file, Vector2 size, Vector2 at) {
    Image& picture = UiBuilder::CreateImage(parent, std::move(name), Art(file), size, at);
    picture.raycastTarget = false;
    return picture;
}

// A wide button whose label fits the longest of the message card's choices, "Buscar otra pulsera".
Button& AddMessageButton(Transform& card, std::string name, std::string label, Vector2 at) {
    Button& button = Kit::AddWideButton(card, std::move(name), std::move(label), "button_wide.svg", at);
    button.GetComponent<RectTransform>()->SetSizeDelta(kMessageButtonSize);
    Transform* captionObject = button.transform().Find("Text");
    if (Text* caption = captionObject ? captionObject->gameObject().GetComponent<Text>() : nullptr) {
        caption->fontSize = 48;
        caption->GetComponent<RectTransform>()->SetSizeDelta(
            {kMessageButtonSize.x - 40, kMessageButtonSize.y - 30});
    }
    return button;
}

// A band of the list: a pill hanging from the top of the list content, its label filled in by the
// button controller.
void BuildBandButton(GameObject& root) {
    auto& rect = root.AddComponent<RectTransform>();
    rect.SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
    rect.SetPivot({0.5f, 1.0f});
    rect.SetSizeDelta(kBandButtonSize);
    rect.SetAnchoredPosition({0, 0});
    root.AddComponent<Image>().sprite = Art("band_button.svg");
    root.AddComponent<Button>();
    Text& label = UiBuilder::CreateLabel(root.transform(), "Text", "", 48, {700, 110}, {70, 10});
    label.font = Text::kTitleFont;
    label.color = Kit::kInk;
    label.alignment = paso::TextAnchor::MiddleLeft;
    auto& reposition = root.AddComponent<RepositionButtonObject>();
    reposition.objectToReposition.push_back(label.gameObject());
    reposition.originalPosY = 10.0f;
    reposition.toPosY = 10.0f + kPressDepth;
    root.AddComponent<ButtonClickSound>();
}

// The scroll list of bands: a frame, the clipped viewport and the "Content" the buttons go into.
GameObject& AddBandList(Transform& card) {
    Image& frame = UiBuilder::CreateImage(card, "ListFrame", Art("list_frame.svg"), {1000, 500}, {0, -10});
    GameObject& viewport = UiBuilder::CreateRect(frame.transform(), "Viewport", {960, 470});
    viewport.AddComponent<paso::RectMask2D>();
    GameObject& content = UiBuilder::CreateRect(viewport.transform(), "Content", {0, 0});
    auto* rect = content.GetComponent<RectTransform>();
    rect->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    rect->SetPivot({0.5f, 1.0f});
    rect->SetSizeDelta({0, 0});
    rect->SetAnchoredPosition({0, 0});
    auto& scroll = viewport.AddComponent<paso::ScrollRect>();
    scroll.content = rect;
    scroll.horizontal = false;
    return content;
}

}  // namespace

GameObject& WristbandScreen::Create(Transform& canvas, GameObject& progressionPanel) {
    GameObject& root = UiBuilder::CreateStretched(canvas, kScreenName);
    root.SetActive(false);
    root.AddComponent<Image>().color = kBackdrop;
    Transform& screen = root.transform();

    Transform& bluetooth = AddCard(screen, "BluetoothPanel");
    bluetooth.gameObject().SetActive(true);
    AddPicture(bluetooth, "Phone", "phone.svg", {200, 350}, {-480, 20});
    AddPicture(bluetooth, "Bluetooth", "bluetooth.svg", {180, 180}, {-330, 130});
    AddBody(bluetooth, "Text", "Enciende el Bluetooth de tu teléfono y ten tu pulsera cerca.", {720, 320},
            {230, 40});
    Button& bluetoothButton =
        Kit::AddWideButton(bluetooth, "BluetoothButton", "Listo", "button_wide.svg", {0, -290});

    Transform& info = AddCard(screen, "WristbandInfoPanel");
    AddPicture(info, "Band", "band.svg", {240, 315}, {-440, 20});
    AddBody(info, "Text",
            "Tu ZR es la pulsera morada con pantalla verde. En la lista, tras la M, verás las últimas letras "
            "de su código: son las mismas que trae su caja.",
            {820, 380}, {170, 30});
    Button& infoButton =
        Kit::AddWideButton(info, "WristbandInfoButton", "Buscar", "button_wide.svg", {0, -290});

    Transform& list = AddCard(screen, "WristbandsPanel");
    GameObject& content = AddBandList(list);
    AddBody(list, "Hint", "Toca tu pulsera para conectarla.", {1000, 80}, {0, -320}).fontSize = 44;

    Transform& connecting = AddCard(screen, "ConnectingPanel");
    AddPicture(connecting, "Phone", "phone.svg", {180, 315}, {-380, 10});
    AddPicture(connecting, "Band", "band.svg", {220, 290}, {380, 10});
    GameObject& dotsRow = UiBuilder::CreateRect(connecting, "Dots", {420, 90}, {0, 10});
    AddBody(connecting, "Text", "Mantén la pulsera cerca del teléfono.", {1100, 90}, {0, -300}).fontSize = 48;

    // What ends a pass that could not go on: the offline message, or a band that was not found, with
    // the ways on that fit.
    Transform& message = AddCard(screen, "MessagePanel");
    AddPicture(message, "Band", "band.svg", {200, 265}, {-520, 40});
    Text& messageText = AddBody(message, "Text", "", {960, 380}, {120, 50});
    Button& retry = AddMessageButton(message, "RetryButton", "Intentar de nuevo", {-330, -290});
    Button& otherBand = AddMessageButton(message, "OtherBandButton", "Buscar otra pulsera", {330, -290});
    Button& playOn = AddMessageButton(message, "PlayOnButton", "Seguir jugando", {0, -290});

    // Above the cards, in their frame's top band; the screen's component sets its text.
    Text& title =
        UiBuilder::CreateLabel(screen, "Title", "Activa el Bluetooth", 68, {1380, 110}, {0, kTitleY});
    title.font = Text::kTitleFont;
    title.color = Color::White();
    title.wrap = false;

    auto& search = root.AddComponent<WristbandSearchBehaviour>();
    search.bluetoothPanel = bluetooth.gameObject();
    search.wristbandInfoPanel = info.gameObject();
    search.wristbandsPanel = list.gameObject();
    search.connectingPanel = connecting.gameObject();
    search.avatarProgressionPanel = progressionPanel;
    bluetooth.gameObject().GetComponent<paso::Panel>()->mainButton = bluetoothButton;
    info.gameObject().GetComponent<paso::Panel>()->mainButton = infoButton;
    message.gameObject().GetComponent<paso::Panel>()->mainButton = retry;
    search.bluetoothButton = bluetoothButton;
    search.wristbandInfoButton = infoButton;
    search.title = title;
    search.messagePanel = message.gameObject();
    search.messageText = messageText;
    search.retryButton = retry;
    search.otherBandButton = otherBand;
    search.playOnButton = playOn;
    for (int i = 0; i < 3; ++i) {
        Image& dot = AddPicture(dotsRow.transform(), "Dot" + std::to_string(i + 1), "dot.svg", {80, 80},
                                {-130.0f + 130.0f * static_cast<float>(i), 0});
        dot.gameObject().SetActive(false);
        search.dots.push_back(dot.gameObject());
    }

    // Outside the cards: hiding the list must not stop the finder, which adds the reader once linked.
    GameObject& finderObject = UiBuilder::CreateRect(screen, "WristbandFinder", {0, 0});
    auto& finder = finderObject.AddComponent<ConnectWristband>();
    finder.wristbandButton = paso::Template{"WristbandButton", BuildBandButton};
    finder.content = content;
    finder.SetEnabled(false);
    return root;
}

}  // namespace paso::game
