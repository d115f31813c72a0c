/*
 * Builds the account panels as object trees and then connects them. A builder per panel makes a
 * switched-off root with a card on it, puts the panel's component on the root, fills that
 * component's fields with the controls it creates and returns the component.
 * AccountScreens::Create works in two passes, all five panels first and the links between them
 * second, because login and sign-up point at each other. Moving between panels is left to the
 * components; only sign-up's terms controls and its conditions warning get their listeners here.
 * The order counts: sign-up takes the finished login component, and the account check comes last.
 */
#include "scenes/AccountScreens.h"

#include <string>

#include "account/AccountRefresh.h"
#include "account/HintHandler.h"
#include "account/LoginBehaviour.h"
#include "account/RecoverBehaviour.h"
#include "account/SigninBehaviour.h"
#include "band/TestResultBehaviour.h"
#include "items/CreateCharacterBehaviour.h"
#include "platform/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiBuilder.h"
#include "scenes/ShellSceneKit.h"

namespace paso::game {

using Kit = ShellSceneKit;

namespace {

// Both helpers take a bare file name: Art("input_field.svg") gives art/account/input_field.svg,
// while ShellArt reads from art/shell.
Sprite Art(const std::string& file) { return Sprite{"art/account/" + file}; }
Sprite ShellArt(const std::string& file) { return Sprite{"art/shell/" + file}; }

constexpr Color kBackdrop{0.05f, 0.05f, 0.2f, 0.55f};
constexpr Vector2 kFieldSize{720, 100};
// Natural lengths of the fields, in characters: enough for any real name or address, short enough
// that what was typed can be read back.
constexpr int kNameLength = 40;
constexpr int kEmailLength = 254;
constexpr int kPasswordLength = 64;
constexpr int kNickNameLength = 16;
// Counts characters, not years: 999 still fits, so this limit alone does not keep an age in a
// sensible range.
constexpr int kAgeLength = 3;

// A full-screen panel, switched off: the backdrop and a framed card with its title in the frame's
// top band. Off from the start, so its component wakes only once the panel is complete and shown.
// The root holds the panel's keys, which Keys names.
Transform& AddPanel(Transform& parent, std::string name, std::string title, Vector2 size) {
    // Returns the card, not the root, because callers place their controls on the card. They reach
    // the root through card.parent(), so nothing may be put between the two.
    GameObject& root = UiBuilder::CreateStretched(parent, std::move(name));
    root.SetActive(false);
    root.AddComponent<Image>().color = kBackdrop;
    root.AddComponent<paso::Panel>();
    Image& card = UiBuilder::CreateImage(root.transform(), "Panel", ShellArt("panel.svg"), size);
    // The title's height follows the card's: a card 900 high gets it at 450 - 78 = 372 above the
    // centre, so panels of different sizes keep the same distance to the top edge.
    Kit::AddTitle(card.transform(), "Title", std::move(title), 76, {0, size.y / 2 - 78});
    return card.transform();
}

// Return presses `main`; Escape presses `cancel`, which closes a pop-up or goes back.
void Keys(Transform& card, Button* main, Button* cancel = nullptr) {
    // Takes a card made by AddPanel: the Panel component is looked up on the card's parent and
    // used without a check. Without a `cancel` argument the panel's cancelButton is null.
    auto* keys = card.parent()->gameObject().GetComponent<paso::Panel>();
    keys->mainButton = main;
    keys->cancelButton = cancel;
}

// Gives the defaults for running text, ink colour and centred. The label is returned by reference
// so that a caller can change them afterwards, as AddHint does with colour and alignment.
Text& AddBody(Transform& parent, std::string name, std::string text, float size, Vector2 box, Vector2 at) {
    Text& label = UiBuilder::CreateLabel(parent, std::move(name), std::move(text), size, box, at);
    Kit::Spoken(label);
    label.color = Kit::kInk;
    label.alignment = paso::TextAnchor::MiddleCenter;
    return label;
}

// `limit` has no default, so a new field has to choose its length. A password field differs from
// the others only in its content type, and the size can be narrowed where a hint must fit beside
// the field.
InputField& AddField(Transform& parent, std::string name, std::string placeholder, Vector2 at, int limit,
                     bool password = false, Vector2 size = kFieldSize) {
    InputField& field =
        UiBuilder::CreateInputField(parent, std::move(name), std::move(placeholder), size, at);
    field.GetComponent<Image>()->sprite = Art("input_field.svg");
    field.textComponent->color = Kit::kInk;
    field.characterLimit = limit;
    if (password) field.contentType = InputField::ContentType::Password;
    return field;
}

// The mark beside a field, and the words (`box`, at `offset` from the mark) while the text is wrong.
HintHandler& AddHint(Transform& parent, std::string name, Vector2 at, Vector2 offset, Vector2 box) {
    // The message is a child of the mark, so moving the mark moves both. Mark and message start
    // switched off, and the handler gets references to them plus both pictures, so that it can
    // show either result without loading anything by name.
    GameObject& o = UiBuilder::CreateRect(parent, std::move(name), {90, 90}, at);
    auto& hint = o.AddComponent<HintHandler>();
    Image& status = UiBuilder::CreateImage(o.transform(), "Status", Art("hint_wrong.svg"), {84, 84});
    status.gameObject().SetActive(false);
    Text& message = AddBody(o.transform(), "Message", "", 36, box, offset);
    message.alignment = paso::TextAnchor::MiddleLeft;
    message.color = Color::FromBytes(173, 20, 87);
    message.gameObject().SetActive(false);
    // The handler receives the mark as an Image, because its sprite changes between correct and
    // wrong, but the message as a whole object, which only needs switching on and off.
    hint.status = status;
    hint.message = message.gameObject();
    hint.correct = Art("hint_correct.svg");
    hint.wrong = Art("hint_wrong.svg");
    return hint;
}

// A small pop-up over a panel: its text and an OK button that the panel's component wires.
struct Warning {
    // The full-screen root, not the card: switching this one object shows or hides the backdrop,
    // the card and the button together. The struct owns nothing; its pointers refer to objects in
    // the scene.
    GameObject* root;
    Text* text;
    Button* button;
};

Warning AddWarning(Transform& parent, std::string name, std::string text) {
    Transform& card = AddPanel(parent, std::move(name), "¡Ups!", {1000, 620});
    Text& label = AddBody(card, "Text", std::move(text), 52, {820, 240}, {0, 20});
    Button& ok = Kit::AddWideButton(card, "OkButton", "Vale", "button_wide.svg", {0, -200});
    // With a single button there is only one way out, so Return and Escape both press it.
    Keys(card, &ok, &ok);
    return {&card.parent()->gameObject(), &label, &ok};
}

// A pill button with a caption smaller than the main actions', for the longer texts of the forms.
Button& AddTextButton(Transform& parent, std::string name, std::string caption, Vector2 at,
                      float width = 560) {
    Button& button = UiBuilder::CreateButton(parent, std::move(name), std::move(caption), {width, 90}, at);
    button.GetComponent<Image>()->color = Color::FromBytes(255, 213, 79);
    // Relies on UiBuilder naming the caption's child "Text". The result of Find is used unchecked,
    // so a renamed child would break this helper and AddLongWideButton alike.
    Text* label = button.transform().Find("Text")->gameObject().GetComponent<Text>();
    label->font = Text::kTitleFont;
    label->fontSize = 44;
    label->color = Kit::kInk;
    return button;
}

// A wide button whose caption is long for it: smaller letters, so that they keep a margin.
Button& AddLongWideButton(Transform& parent, std::string name, std::string label, const std::string& sprite,
                          Vector2 at) {
    Button& button = Kit::AddWideButton(parent, std::move(name), std::move(label), sprite, at);
    // Set after AddWideButton has built the caption, so that it replaces the size chosen there.
    button.transform().Find("Text")->gameObject().GetComponent<Text>()->fontSize = 48;
    return button;
}

// A gender choice. The chosen one is the button that cannot be pressed (pressing it would change
// nothing); it shows bright and ticked, the other a little muted.
Button& AddGenderButton(Transform& parent, std::string name, std::string caption, Vector2 at) {
    Button& button = AddTextButton(parent, std::move(name), std::move(caption), at, 220);
    // These colours are all that tells the states apart: the choice that can still be pressed is
    // dimmed to 0.8, and the disabled one, which is the current choice, keeps its full colours.
    button.colors.normalColor = Color{0.8f, 0.8f, 0.8f, 1.0f};
    button.colors.highlightedColor = Color{0.9f, 0.9f, 0.9f, 1.0f};
    button.colors.disabledColor = Color::White();
    Image& tick =
        UiBuilder::CreateImage(button.transform(), "Tick", Art("hint_correct.svg"), {60, 60}, {96, 36});
    // The tick lies over the button's corner, so it must not catch the pointer; otherwise a press
    // there would miss the button.
    tick.raycastTarget = false;
    // Neither gender is ticked when the panel is built. Marking the current choice is up to the
    // character component, which receives both buttons.
    tick.gameObject().SetActive(false);
    return button;
}

// Fills in the controls and the warning only. The four panels that login can lead to are still
// unset on return and are linked in Create.
LoginBehaviour& AddLogin(Transform& canvas) {
    Transform& card = AddPanel(canvas, "LoginPanel", "Entra a tu cuenta", {1300, 900});
    GameObject& root = card.parent()->gameObject();
    auto& login = root.AddComponent<LoginBehaviour>();
    login.emailField = AddField(card, "EmailField", "Correo electrónico", {0, 200}, kEmailLength);
    login.passwordField = AddField(card, "PasswordField", "Contraseña", {0, 60}, kPasswordLength, true);
    login.recoverPassword = AddTextButton(card, "RecoverButton", "¿Olvidaste tu contraseña?", {0, -70}, 760);
    login.loginButton = Kit::AddWideButton(card, "LoginButton", "Entrar", "button_wide.svg", {-260, -260});
    login.createButton =
        AddLongWideButton(card, "CreateButton", "Crear cuenta", "button_wide_red.svg", {260, -260});
    Keys(card, login.loginButton.Get());
    // The warning hangs from the root rather than the card, so its backdrop covers the whole login
    // form, and it disappears with the login panel when that is switched off.
    const Warning warning = AddWarning(root.transform(), "WarningPanel", "");
    login.warningPanel = warning.root;
    login.warningText = warning.text;
    login.warningButton = warning.button;
    return login;
}

// Needs the login component because sign-up keeps it as its loginHandler, so AddLogin has to run
// first. The success panel, the terms and both warnings are children of the sign-up root and can
// be seen only while that root is on.
SigninBehaviour& AddSignin(Transform& canvas, LoginBehaviour& login) {
    Transform& card = AddPanel(canvas, "SigninPanel", "Crea tu cuenta", {1400, 1040});
    GameObject& root = card.parent()->gameObject();
    auto& signin = root.AddComponent<SigninBehaviour>();
    signin.loginHandler = login;
    // The fields on the left, their marks inside the cream area and the words right of the marks.
    constexpr float x = -190;
    // Worked in x from the card's centre: a field 680 wide at -190 runs from -530 to 150, its mark
    // 90 wide at 215 from 170 to 260, and the words 330 wide at 215 + 215 = 430 from 265 to 595.
    // Widening one of them means shifting the others.
    constexpr float mark = 215;
    constexpr Vector2 size{680, 100}, words{215, 0}, box{330, 110};
    signin.nameField = AddField(card, "NameField", "Tu nombre", {x, 290}, kNameLength, false, size);
    signin.nameHint = AddHint(card, "NameHint", {mark, 290}, words, box);
    signin.emailField =
        AddField(card, "EmailField", "Correo electrónico", {x, 170}, kEmailLength, false, size);
    signin.emailHint = AddHint(card, "EmailHint", {mark, 170}, words, box);
    signin.passwordField =
        AddField(card, "PasswordField", "Contraseña", {x, 50}, kPasswordLength, true, size);
    signin.passwordHint = AddHint(card, "PasswordHint", {mark, 50}, words, box);
    signin.confirmPasswordField =
        AddField(card, "ConfirmPasswordField", "Repite la contraseña", {x, -70}, kPasswordLength, true, size);
    signin.confirmHint = AddHint(card, "ConfirmHint", {mark, -70}, words, box);

    // The accept control: a check box with its words, both of which tick it, and apart from them the
    // link that opens the terms.
    GameObject& accept = UiBuilder::CreateRect(card, "TermsToggle", {920, 110}, {-150, -200});
    // Zero alpha draws nothing, but it gives the full 920 by 110 row a surface that takes the
    // press, so the gap between box and words works too.
    accept.AddComponent<Image>().color = Color{1, 1, 1, 0};
    auto& toggle = accept.AddComponent<paso::Toggle>();
    Image& box0 =
        UiBuilder::CreateImage(accept.transform(), "Box", Art("checkbox_off.svg"), {96, 96}, {-405, 0});
    // The box and the tick leave the pointer to the row beneath, where the toggle sits.
    box0.raycastTarget = false;
    Image& on = UiBuilder::CreateImage(box0.transform(), "Checkmark", Art("checkbox_on.svg"), {96, 96});
    on.raycastTarget = false;
    // The toggle shows this picture while it is on. It lies exactly over the empty box, so ticking
    // seems to change the box itself.
    toggle.graphic = on;
    Text& acceptWords =
        AddBody(accept.transform(), "Label", "Acepto los términos y condiciones", 44, {790, 100}, {70, 0});
    acceptWords.alignment = paso::TextAnchor::MiddleLeft;
    // Listeners capture this Ref and test it before each use, so a press that arrives after the
    // component is gone does nothing.
    const paso::Ref<SigninBehaviour> self(signin);
    // The toggle's new value is dropped: AcceptTerms runs on every change, for ticking and for
    // unticking alike, and gets no argument to tell them apart.
    toggle.onValueChanged.AddListener([self](bool) {
        if (self) self->AcceptTerms();
    });
    // At 480 and 200 wide, the button starts at x 380, while the toggle's row ends at -150 + 460 =
    // 310. The gap of 70 keeps a press on the link from ticking the box.
    signin.termsAndConditionsButton = AddTextButton(card, "TermsButton", "Leer", {480, -200}, 200);

    signin.createAccountButton =
        Kit::AddWideButton(card, "CreateAccountButton", "Crear", "button_wide.svg", {-260, -375});
    signin.haveAccountButton =
        AddLongWideButton(card, "HaveAccountButton", "Tengo cuenta", "button_wide_red.svg", {260, -375});
    Keys(card, signin.createAccountButton.Get());

    Transform& terms = AddPanel(root.transform(), "TermsPanel", "Términos y condiciones", {1300, 900});
    AddBody(terms, "Text",
            "Paso a Paso guarda tu nombre, tu correo y los pasos y el sueño que mide tu pulsera para "
            "convertirlos en energía para tu avatar. No compartimos tus datos con nadie. Pide a un adulto "
            "que lea esto contigo. Para aceptar, marca la casilla «Acepto los términos y condiciones».",
            44, {1080, 460}, {0, 30});
    Button& closeTerms = Kit::AddWideButton(terms, "CloseButton", "Vale", "button_wide.svg", {0, -300});
    Keys(terms, &closeTerms, &closeTerms);
    signin.termsPanel = terms.parent()->gameObject();
    // The panel is read from the component at the moment of the press, not captured, so the
    // listener follows the field if it is ever pointed at another panel.
    signin.termsAndConditionsButton->onClick.AddListener([self] {
        if (self && self->termsPanel) self->termsPanel->SetActive(true);
    });
    closeTerms.onClick.AddListener([self] {
        if (self && self->termsPanel) self->termsPanel->SetActive(false);
    });

    // This warning's message is fixed, so it is closed right here and the component gets only its
    // root. The general warning below hands over its text and button as well, because its words
    // depend on what went wrong.
    const Warning conditions = AddWarning(root.transform(), "WarningConditionsPanel",
                                          "Para crear tu cuenta acepta los términos y condiciones.");
    signin.warningConditionsPanel = conditions.root;
    // Captures a Ref to the root instead of the Warning struct, whose plain pointers could not be
    // tested after the scene has gone.
    const paso::Ref<GameObject> conditionsRoot(conditions.root);
    conditions.button->onClick.AddListener([conditionsRoot] {
        if (conditionsRoot) conditionsRoot->SetActive(false);
    });
    const Warning warning = AddWarning(root.transform(), "WarningPanel", "");
    signin.warningPanel = warning.root;
    signin.warningText = warning.text;
    signin.warningButton = warning.button;

    // A child of the sign-up panel: the automatic login runs as the panel's routine until "Seguir".
    Transform& success = AddPanel(root.transform(), "SeccessfulPanel", "¡Cuenta creada!", {1000, 620});
    AddBody(success, "Text", "Ahora crea a tu personaje.", 52, {820, 200}, {0, 30});
    signin.continueButton =
        Kit::AddWideButton(success, "ContinueButton", "Seguir", "button_wide.svg", {0, -200});
    // No cancel button here, unlike the success panel of the password reset: Escape has nothing to
    // press, and "Seguir" is the way on.
    Keys(success, signin.continueButton.Get());
    signin.SeccessfulPanel = success.parent()->gameObject();
    return signin;
}

RecoverBehaviour& AddRecover(Transform& canvas) {
    Transform& card = AddPanel(canvas, "RecoverPanel", "Recupera tu contraseña", {1300, 820});
    GameObject& root = card.parent()->gameObject();
    auto& recover = root.AddComponent<RecoverBehaviour>();
    // The component is given its own root as recoverPanel, so that it can switch itself off when
    // going back to login.
    recover.recoverPanel = root;
    AddBody(card, "Text", "Te enviaremos un correo para cambiarla.", 48, {1100, 100}, {0, 200});
    recover.emailField = AddField(card, "EmailField", "Correo electrónico", {0, 60}, kEmailLength);
    recover.recoverPassword =
        Kit::AddWideButton(card, "RecoverButton", "Enviar", "button_wide.svg", {-260, -200});
    recover.loginButton =
        Kit::AddWideButton(card, "LoginButton", "Volver", "button_wide_red.svg", {260, -200});
    // The only one of the five main panels with a cancel button: Escape presses "Volver" here,
    // while the others bind Return alone.
    Keys(card, recover.recoverPassword.Get(), recover.loginButton.Get());
    const Warning warning = AddWarning(root.transform(), "WarningPanel", "");
    recover.warningPanel = warning.root;
    recover.warningText = warning.text;
    recover.warningButton = warning.button;
    Transform& success = AddPanel(root.transform(), "SeccessPanel", "¡Listo!", {1000, 620});
    AddBody(success, "Text", "Revisa tu correo.", 52, {820, 200}, {0, 30});
    recover.continueButton =
        Kit::AddWideButton(success, "ContinueButton", "Seguir", "button_wide.svg", {0, -200});
    Keys(success, recover.continueButton.Get(), recover.continueButton.Get());
    recover.SeccessPanel = success.parent()->gameObject();
    return recover;
}

CreateCharacterBehaviour& AddCharacter(Transform& canvas) {
    Transform& card = AddPanel(canvas, "CharacterPanel", "Crea tu personaje", {1400, 1000});
    GameObject& root = card.parent()->gameObject();
    auto& character = root.AddComponent<CreateCharacterBehaviour>();
    character.maleSprite = Art("avatar_boy.svg");
    character.femaleSprite = Art("avatar_girl.svg");
    // The picture starts with the boy, so the preview is never blank; the component holds both
    // sprites to swap them.
    character.avatar = UiBuilder::CreateImage(card, "Avatar", character.maleSprite, {340, 340}, {-400, 110});
    // Inside the cream area, clear of the frame.
    character.maleButton = AddGenderButton(card, "MaleButton", "Niño", {-515, -160});
    // Centres at -515 and -285 with a width of 220 leave a gap of 10 between the two buttons and
    // put the pair's middle at -400, straight under the avatar.
    character.femaleButton = AddGenderButton(card, "FemaleButton", "Niña", {-285, -160});
    // The fields with their marks inside the cream area, and the words under each field.
    constexpr Vector2 size{640, 100}, words{-380, -80}, box{640, 56};
    character.nickNameField =
        AddField(card, "NickNameField", "Nombre de tu personaje", {180, 200}, kNickNameLength, false, size);
    character.NameHint = AddHint(card, "NameHint", {560, 200}, words, box);
    character.ageField = AddField(card, "AgeField", "Tu edad", {180, 20}, kAgeLength, false, size);
    character.AgeHint = AddHint(card, "AgeHint", {560, 20}, words, box);
    // Switches off the hint objects themselves, not only the mark and message that AddHint already
    // hid. Until the object is on again, nothing the handler turns on inside it can be seen.
    for (HintHandler* hint : {character.NameHint.Get(), character.AgeHint.Get()})
        hint->gameObject().SetActive(false);
    character.createCharacterButton =
        Kit::AddWideButton(card, "CreateCharacterButton", "¡Listo!", "button_wide.svg", {180, -330});
    Keys(card, character.createCharacterButton.Get());
    return character;
}

// The name and age labels are only placed here; the component writes them. `afterResult` belongs
// to the caller's scene and is merely stored as the next button's target.
TestResultBehaviour& AddResult(Transform& canvas, GameObject& afterResult) {
    Transform& card = AddPanel(canvas, "ResultPanel", "¡Este eres tú!", {1200, 900});
    GameObject& root = card.parent()->gameObject();
    auto& result = root.AddComponent<TestResultBehaviour>();
    result.maleAvatar = Art("avatar_boy.svg");
    result.femaleAvatar = Art("avatar_girl.svg");
    result.avatarImage = UiBuilder::CreateImage(card, "Avatar", result.maleAvatar, {340, 340}, {-280, 20});
    result.avatarNameText = AddBody(card, "NameText", "", 64, {560, 100}, {230, 90});
    result.avatarNameText->font = Text::kTitleFont;
    result.ageText = AddBody(card, "AgeText", "", 56, {560, 100}, {230, -30});
    result.nextButton = Kit::AddWideButton(card, "NextButton", "Seguir", "button_wide.svg", {0, -320});
    Keys(card, result.nextButton.Get());
    result.avatrProgressionPanel = afterResult;
    return result;
}

}  // namespace

void AccountScreens::Create(Transform& canvas, GameObject& check, GameObject& wristbandPanel,
                            GameObject& afterResult) {
    // First pass: builds every panel while all of them are off, so no component meets a neighbour
    // that does not exist yet. The canvas holds the panels; these references are needed only for
    // the linking below.
    LoginBehaviour& login = AddLogin(canvas);
    SigninBehaviour& signin = AddSignin(canvas, login);
    RecoverBehaviour& recover = AddRecover(canvas);
    CreateCharacterBehaviour& character = AddCharacter(canvas);
    TestResultBehaviour& result = AddResult(canvas, afterResult);

    // Second pass: the links form loops, such as login to sign-up and back, so no order of
    // building could have set them all along the way.
    login.signinPanel = signin.gameObject();
    login.characterPanel = character.gameObject();
    login.wristbandPanel = wristbandPanel;
    login.recoverPanel = recover.gameObject();
    signin.LoginPanel = login.gameObject();
    signin.CharacterPanel = character.gameObject();
    recover.loginPanel = login.gameObject();
    character.resultPanel = result.gameObject();

    // Made last, when the panels it opens exist.
    auto& refresh = check.AddComponent<AccountRefresh>();
    // The check is given three possible destinations. Password reset, character creation and the
    // result are reached from other panels, not from here.
    refresh.LoginPanel = login.gameObject();
    refresh.SigninPanel = signin.gameObject();
    refresh.wristbandPanel = wristbandPanel;
}

}  // namespace paso::game
