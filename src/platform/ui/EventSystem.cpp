#include "platform/ui/EventSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/JsonWriter.h"
#include "platform/ui/Button.h"
#include "platform/ui/ButtonShortcut.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Input.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Panel.h"
#include "platform/ui/PointerHandlers.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiLayout.h"

namespace paso {

namespace {

// The first object from `start` up the parent chain with an active component implementing H.
template <class H>
GameObject* FindHandler(GameObject* start) {
    for (GameObject* o = start; o;
         o = o->transform().parent() ? &o->transform().parent()->gameObject() : nullptr) {
        for (const auto& c : o->components()) {
            if (c->IsMarkedForDestroy() || !c->isActiveAndEnabled()) continue;
            if (dynamic_cast<H*>(c.get())) return o;
        }
    }
    return nullptr;
}

// Calls `f` on every active component of the object implementing H.
template <class H, class F>
void Execute(GameObject* object, F&& f) {
    if (!object) return;
    std::vector<H*> handlers;
    for (const auto& c : object->components()) {
        if (c->IsMarkedForDestroy() || !c->isActiveAndEnabled()) continue;
        if (auto* h = dynamic_cast<H*>(c.get())) handlers.push_back(h);
    }
    for (H* h : handlers) f(*h);
}

std::vector<GameObject*> Chain(GameObject* start) {
    std::vector<GameObject*> out;
    for (GameObject* o = start; o;
         o = o->transform().parent() ? &o->transform().parent()->gameObject() : nullptr) {
        out.push_back(o);
    }
    return out;
}

// Below this a wait counts as over: frames add up 1/60 s steps that do not sum exactly.
constexpr float kTimeEpsilon = 1e-5f;

struct Placed {
    Selectable* control;
    Rect box;
};

// Reading order: rows from the top (screen y runs down), left to right within a row. Two controls
// share a row when their centres are closer in height than half the lower of the two.
std::vector<Placed> ReadingOrder(std::vector<Placed> placed) {
    std::stable_sort(placed.begin(), placed.end(),
                     [](const Placed& a, const Placed& b) { return a.box.center().y < b.box.center().y; });
    std::vector<Placed> out;
    std::size_t row = 0;
    while (row < placed.size()) {
        std::size_t end = row + 1;
        while (end < placed.size()) {
            const float limit = 0.5f * std::min(placed[row].box.height, placed[end].box.height);
            if (placed[end].box.center().y - placed[row].box.center().y > limit) break;
            ++end;
        }
        std::stable_sort(
            placed.begin() + static_cast<std::ptrdiff_t>(row),
            placed.begin() + static_cast<std::ptrdiff_t>(end),
            [](const Placed& a, const Placed& b) { return a.box.center().x < b.box.center().x; });
        for (std::size_t i = row; i < end; ++i) out.push_back(placed[i]);
        row = end;
    }
    return out;
}

// The direction the arrows, the d-pad and the left stick (which Input turns into d-pad presses)
// ask for this frame, in screen pixels (y down); zero when none.
Vector2 Direction(const Input& input) {
    Vector2 d;
    if (input.GetKeyDown(Key::Left) || input.GetControllerButtonDown(ControllerButton::DpadLeft)) d.x -= 1.0f;
    if (input.GetKeyDown(Key::Right) || input.GetControllerButtonDown(ControllerButton::DpadRight))
        d.x += 1.0f;
    if (input.GetKeyDown(Key::Up) || input.GetControllerButtonDown(ControllerButton::DpadUp)) d.y -= 1.0f;
    if (input.GetKeyDown(Key::Down) || input.GetControllerButtonDown(ControllerButton::DpadDown)) d.y += 1.0f;
    // Two at once (a stick pushed on the diagonal) count as the one along the first axis.
    if (d.x != 0.0f && d.y != 0.0f) d.y = 0.0f;
    return d;
}

// A cancel button that presses itself on "Back" (Backspace, a controller's B) already answers B.
bool AnswersBack(const Button& button) {
    for (const ButtonShortcut* s : button.gameObject().GetComponents<ButtonShortcut>()) {
        if (!s->isActiveAndEnabled()) continue;
        if (std::find(s->buttonNames.begin(), s->buttonNames.end(), "Back") != s->buttonNames.end())
            return true;
    }
    return false;
}

bool Overlaps(const Rect& a, const Rect& b) {
    return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
}

}  // namespace

float EventSystem::pressGuardSeconds = 0.25f;

void EventSystem::SetSelectedGameObject(GameObject* object) {
    GameObject* old = selected_.Get();
    if (old == object) return;
    selected_ = object;
    Execute<SelectHandler>(old, [](SelectHandler& h) { h.OnDeselect(); });
    Execute<SelectHandler>(object, [](SelectHandler& h) { h.OnSelect(); });
}

GameObject* EventSystem::UiHit(Vector2 screenPoint) {
    const std::vector<UiElement> elements = UiLayout::Build(engine(), Renderer::ScreenSize(engine()));
    for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
        const Graphic* g = it->object->GetComponent<Graphic>();
        if (!g || !g->raycastTarget || !g->isActiveAndEnabled()) continue;
        if (UiLayout::Hit(*it, screenPoint)) return it->object;
    }
    return nullptr;
}

bool EventSystem::IsPointerOverUi(Vector2 screenPoint) { return UiHit(screenPoint) != nullptr; }

GameObject* EventSystem::RaycastObject(Vector2 screenPoint) {
    if (GameObject* ui = UiHit(screenPoint)) return ui;
    const Input* input = engine().GetSystem<Input>();
    const Camera* camera = Camera::Main(engine());
    if (!input || !input->worldPicker() || !camera) return nullptr;
    GameObject* hit = input->worldPicker()(camera->ScreenToWorldPoint(screenPoint).xy());
    return hit && hit->activeInHierarchy() && !hit->IsMarkedForDestroy() ? hit : nullptr;
}

PointerEventData EventSystem::Event(Vector2 position) {
    PointerEventData e;
    e.position = position;
    e.pressPosition = pressPosition_;
    e.delta = position - lastPosition_;
    e.pointerPress = press_.Get();
    e.dragging = dragging_;
    if (const Camera* camera = Camera::Main(engine())) e.worldPosition = camera->ScreenToWorldPoint(position);
    return e;
}

float EventSystem::Wait(const GameObject* handler) const {
    if (!handler) return 0.0f;
    double since = -std::numeric_limits<double>::infinity();
    for (const auto& c : handler->components()) {
        if (c->IsMarkedForDestroy() || !c->isActiveAndEnabled()) continue;
        if (!dynamic_cast<PointerDownHandler*>(c.get()) && !dynamic_cast<PointerClickHandler*>(c.get()))
            continue;
        const auto* control = dynamic_cast<const Selectable*>(c.get());
        since = std::max(since, control ? control->readySince() : c->activeSince());
    }
    if (handler == lastClicked_.Get()) since = std::max(since, lastClickTime_);
    const double left = since + pressGuardSeconds - engine().time().unscaledTimeAsDouble();
    return left > kTimeEpsilon ? static_cast<float>(left) : 0.0f;
}

float EventSystem::SecondsUntilReady(GameObject& object) const {
    return std::max(Wait(FindHandler<PointerDownHandler>(&object)),
                    Wait(FindHandler<PointerClickHandler>(&object)));
}

EventSystem::Scope EventSystem::FrontScope() {
    const std::vector<UiElement> elements = UiLayout::Build(engine(), Renderer::ScreenSize(engine()));
    Scope scope;
    std::size_t first = 0;
    for (std::size_t i = 0; i < elements.size(); ++i) {
        if (Panel* p = elements[i].object->GetComponent<Panel>(); p && p->isActiveAndEnabled()) {
            scope.panel = p;
            first = i;
        }
    }
    std::vector<Placed> placed;
    for (std::size_t i = first; i < elements.size(); ++i) {
        const UiElement& e = elements[i];
        // A panel's elements follow it in drawing order; the first one outside it ends the scope.
        if (scope.panel && i > first && !e.object->transform().IsChildOf(scope.panel->transform())) break;
        Selectable* control = e.object->GetComponent<Selectable>();
        if (!control || !control->IsInteractable()) continue;
        const Rect box = UiLayout::ScreenBounds(e);
        if (box.width <= 0.0f || box.height <= 0.0f || (e.clip && !Overlaps(*e.clip, box))) continue;
        placed.push_back({control, box});
    }
    for (const Placed& p : ReadingOrder(std::move(placed))) {
        scope.controls.push_back(p.control);
        scope.boxes.push_back(p.box);
    }
    return scope;
}

std::string EventSystem::Inspect() const {
    JsonWriter w;
    w.BeginObject();
    w.Key("selected");
    if (selected_) {
        w.String(selected_->Path());
    } else {
        w.Null();
    }
    w.Key("focusVisible");
    w.Bool(focusVisible_);
    w.EndObject();
    return w.Take();
}

Panel* EventSystem::FrontPanel() { return FrontScope().panel; }

std::vector<Selectable*> EventSystem::FocusOrder() { return FrontScope().controls; }

void EventSystem::MoveFocus(int step) {
    const std::vector<Selectable*> order = FocusOrder();
    if (order.empty()) return;
    const int n = static_cast<int>(order.size());
    int at = -1;
    for (int i = 0; i < n; ++i) {
        if (&order[static_cast<std::size_t>(i)]->gameObject() == selected_.Get()) at = i;
    }
    const int next = at < 0 ? (step > 0 ? 0 : n - 1) : ((at + step) % n + n) % n;
    focusVisible_ = true;
    SetSelectedGameObject(&order[static_cast<std::size_t>(next)]->gameObject());
}

void EventSystem::Navigate(const Scope& scope, Selectable* focused, Vector2 direction) {
    if (scope.controls.empty() || (scope.panel && !scope.panel->directionalFocus)) return;
    if (!focused || !focusVisible_) {
        const auto main = std::find(scope.controls.begin(), scope.controls.end(),
                                    scope.panel ? scope.panel->mainButton.Get() : nullptr);
        Selectable* shown = focused ? focused : main != scope.controls.end() ? *main : scope.controls.front();
        focusVisible_ = true;
        SetSelectedGameObject(&shown->gameObject());
        return;
    }
    const auto at = std::find(scope.controls.begin(), scope.controls.end(), focused);
    const Vector2 from = scope.boxes[static_cast<std::size_t>(at - scope.controls.begin())].center();
    const Vector2 side{-direction.y, direction.x};
    Selectable* best = nullptr;
    float bestScore = std::numeric_limits<float>::infinity();
    for (std::size_t i = 0; i < scope.controls.size(); ++i) {
        if (scope.controls[i] == focused) continue;
        const Vector2 d = scope.boxes[i].center() - from;
        const float ahead = d.x * direction.x + d.y * direction.y;
        // Half a pixel keeps a control of the same row or column out of up and down or left and right.
        if (ahead <= 0.5f) continue;
        // Straight ahead wins over nearer but off to the side: the next in the row or column.
        const float score = ahead + 2.0f * std::abs(d.x * side.x + d.y * side.y);
        if (score < bestScore) {
            bestScore = score;
            best = scope.controls[i];
        }
    }
    if (best) SetSelectedGameObject(&best->gameObject());
}

bool EventSystem::Activate(Selectable* control) {
    if (!control || !control->IsInteractable()) return false;
    GameObject& o = control->gameObject();
    if (Wait(&o) > 0.0f) return false;
    if (auto* button = dynamic_cast<Button*>(control)) {
        button->Press();
    } else if (auto* toggle = dynamic_cast<Toggle*>(control)) {
        toggle->SetIsOn(!toggle->isOn());
    } else {
        return false;
    }
    lastClicked_ = &o;
    lastClickTime_ = engine().time().unscaledTimeAsDouble();
    return true;
}

void EventSystem::Keys(const Input& input) {
    const bool shift = input.GetKey(Key::LeftShift) || input.GetKey(Key::RightShift);
    for (Key key : input.keyPresses()) {
        if (key == Key::Tab) MoveFocus(shift ? -1 : 1);
    }
    // Through the virtual buttons: a game controller's Start and A act as Escape and Return; its B
    // goes back as Escape does.
    const bool escape = input.GetButtonDown("Cancel"), enter = input.GetButtonDown("Submit");
    const bool padBack = input.GetControllerButtonDown(ControllerButton::B);
    const bool space = input.GetKeyDown(Key::Space);
    const Vector2 direction = Direction(input);
    if (!escape && !padBack && !enter && !space && direction == Vector2{}) return;
    const InputField* field = selected_ ? selected_->GetComponent<InputField>() : nullptr;
    const Scope scope = FrontScope();
    if (escape || padBack) {
        Button* cancel = scope.panel ? scope.panel->cancelButton.Get() : nullptr;
        if (cancel && (escape || !AnswersBack(*cancel))) Activate(cancel);
        return;
    }
    // Keys typed into a field are the field's.
    if ((field && field->isFocused()) || editingLastFrame_) return;
    Selectable* focused = nullptr;
    for (Selectable* s : scope.controls) {
        if (&s->gameObject() == selected_.Get()) focused = s;
    }
    if (enter) {
        if (focused && (dynamic_cast<Button*>(focused) || dynamic_cast<Toggle*>(focused))) {
            Activate(focused);
        } else if (scope.panel && scope.panel->mainButton) {
            Activate(scope.panel->mainButton.Get());
        }
    } else if (space) {
        Activate(focused);
    } else if (auto* slider = dynamic_cast<Slider*>(focused); slider && direction.x != 0.0f) {
        slider->Nudge(direction.x > 0.0f ? 1 : -1);
    } else {
        Navigate(scope, focused, direction);
    }
}

void EventSystem::Update() {
    if (const Input* input = engine().GetSystem<Input>()) {
        Process(*input);
        if (isActiveAndEnabled()) Keys(*input);
    }
}

void EventSystem::LateUpdate() {
    const InputField* field = selected_ ? selected_->GetComponent<InputField>() : nullptr;
    editingLastFrame_ = field && field->isFocused();
}

void EventSystem::OnDisable() {
    // Input stops here: nothing stays hovered or pressed, and no click can finish later.
    hovered_.clear();
    press_.Reset();
    click_.Reset();
    drag_.Reset();
    pressed_ = dragging_ = eligibleForClick_ = false;
}

void EventSystem::Process(const Input& input) {
    const auto& events = input.pointerEvents();
    for (const Input::PointerInput& p : events) {
        if (!isActiveAndEnabled()) return;  // a handler may switch the event object off
        switch (p.action) {
            case Input::PointerAction::Move:
                Move(p.position);
                break;
            case Input::PointerAction::Down:
                Down(p.position);
                break;
            case Input::PointerAction::Up:
                Up(p.position);
                break;
            case Input::PointerAction::Wheel:
                Wheel(p.position, p.wheel);
                break;
        }
    }
    // Elements move and appear under a still pointer too.
    if (events.empty()) Move(input.pointerPosition());
}

void EventSystem::Move(Vector2 position) {
    GameObject* hit = RaycastObject(position);
    const std::vector<GameObject*> chain = Chain(hit);
    PointerEventData e = Event(position);
    std::vector<Ref<GameObject>> old = std::move(hovered_);
    hovered_.clear();
    for (const Ref<GameObject>& o : old) {
        GameObject* g = o.Get();
        if (g && std::find(chain.begin(), chain.end(), g) == chain.end()) {
            Execute<PointerExitHandler>(g, [&](PointerExitHandler& h) { h.OnPointerExit(e); });
        }
    }
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        GameObject* g = *it;
        const bool was =
            std::any_of(old.begin(), old.end(), [g](const Ref<GameObject>& r) { return r.Get() == g; });
        if (!was) Execute<PointerEnterHandler>(g, [&](PointerEnterHandler& h) { h.OnPointerEnter(e); });
    }
    for (GameObject* g : chain) hovered_.push_back(g);

    if (pressed_ && drag_ && !dragging_ && Vector2::Distance(position, pressPosition_) >= dragThreshold) {
        dragging_ = true;
        e.dragging = true;
        Execute<DragHandler>(drag_.Get(), [&](DragHandler& h) { h.OnBeginDrag(e); });
        // The move that crossed the threshold is part of the drag.
        Execute<DragHandler>(drag_.Get(), [&](DragHandler& h) { h.OnDrag(e); });
        // A drag that belongs to another object (a list behind a button) ends the press and its click.
        if (press_.Get() != drag_.Get()) {
            Execute<PointerUpHandler>(press_.Get(), [&](PointerUpHandler& h) { h.OnPointerUp(e); });
            press_.Reset();
        }
        eligibleForClick_ = false;
    } else if (dragging_ && drag_ && e.delta != Vector2{}) {
        Execute<DragHandler>(drag_.Get(), [&](DragHandler& h) { h.OnDrag(e); });
    }
    lastPosition_ = position;
}

void EventSystem::Down(Vector2 position) {
    Move(position);
    GameObject* hit = RaycastObject(position);
    pressed_ = true;
    dragging_ = false;
    eligibleForClick_ = true;
    pressPosition_ = position;
    lastPosition_ = position;
    press_ = FindHandler<PointerDownHandler>(hit);
    click_ = FindHandler<PointerClickHandler>(hit);
    drag_ = FindHandler<DragHandler>(hit);
    if (!press_) press_ = click_;
    // A press counts only for what was shown, usable and ready when it began.
    const auto ready = [this](GameObject* o) {
        if (!o || Wait(o) > 0.0f) return false;
        for (Selectable* s : o->GetComponents<Selectable>()) {
            if (s->isActiveAndEnabled() && !s->interactable()) return false;
        }
        return true;
    };
    if (!ready(press_.Get())) press_.Reset();
    if (!ready(click_.Get())) click_.Reset();
    GameObject* select = FindHandler<SelectHandler>(hit);
    focusVisible_ = false;
    SetSelectedGameObject(ready(select) ? select : nullptr);
    PointerEventData e = Event(position);
    Execute<PointerDownHandler>(press_.Get(), [&](PointerDownHandler& h) { h.OnPointerDown(e); });
}

void EventSystem::Up(Vector2 position) {
    Move(position);
    if (!pressed_) return;
    PointerEventData e = Event(position);
    GameObject* hit = RaycastObject(position);
    Execute<PointerUpHandler>(press_.Get(), [&](PointerUpHandler& h) { h.OnPointerUp(e); });
    GameObject* clickHere = FindHandler<PointerClickHandler>(hit);
    if (eligibleForClick_ && click_ && click_.Get() == clickHere) {
        lastClicked_ = clickHere;
        lastClickTime_ = engine().time().unscaledTimeAsDouble();
        Execute<PointerClickHandler>(clickHere, [&](PointerClickHandler& h) { h.OnPointerClick(e); });
    }
    if (dragging_) Execute<DragHandler>(drag_.Get(), [&](DragHandler& h) { h.OnEndDrag(e); });
    pressed_ = dragging_ = eligibleForClick_ = false;
    press_.Reset();
    click_.Reset();
    drag_.Reset();
}

void EventSystem::Wheel(Vector2 position, Vector2 steps) {
    Move(position);
    PointerEventData e = Event(position);
    e.scrollDelta = steps;
    Execute<ScrollHandler>(FindHandler<ScrollHandler>(RaycastObject(position)),
                           [&](ScrollHandler& h) { h.OnScroll(e); });
}

}  // namespace paso
