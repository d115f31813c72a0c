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
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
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

// The direction the arrows ask for this frame, in screen pixels (y down); zero when none.
Vector2 KeyDirection(const Input& input) {
    return {(input.GetKeyDown(Key::Right) ? 1.0f : 0.0f) - (input.GetKeyDown(Key::Left) ? 1.0f : 0.0f),
            (input.GetKeyDown(Key::Down) ? 1.0f : 0.0f) - (input.GetKeyDown(Key::Up) ? 1.0f : 0.0f)};
}

// The same from the d-pad and the left stick (which Input turns into d-pad presses).
Vector2 PadDirection(const Input& input) {
    const auto down = [&](ControllerButton b) { return input.GetControllerButtonDown(b) ? 1.0f : 0.0f; };
    return {down(ControllerButton::DpadRight) - down(ControllerButton::DpadLeft),
            down(ControllerButton::DpadDown) - down(ControllerButton::DpadUp)};
}

// Both together; two at once (a stick pushed on the diagonal) count as the one along the first axis.
Vector2 Direction(const Input& input) {
    const Vector2 k = KeyDirection(input), p = PadDirection(input);
    Vector2 d{std::clamp(k.x + p.x, -1.0f, 1.0f), std::clamp(k.y + p.y, -1.0f, 1.0f)};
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

// What a press from the keys is on: a field takes its text and a sliding slider its steps from the
// keys instead; an on/off switch flips like a tap.
bool TakesTap(const Selectable& control) {
    if (dynamic_cast<const InputField*>(&control)) return false;
    const auto* slider = dynamic_cast<const Slider*>(&control);
    return !slider || slider->actsAsSwitch;
}

bool Overlaps(const Rect& a, const Rect& b) {
    return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
}

Rect Intersection(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    return {x0, y0, std::max(0.0f, std::min(a.xMax(), b.xMax()) - x0),
            std::max(0.0f, std::min(a.yMax(), b.yMax()) - y0)};
}

// True when the object sits in a scroll list whose view shows on the screen.
bool InShownList(const std::vector<UiElement>& elements, const GameObject& object, const Rect& screen) {
    const ScrollRect* list = object.GetComponentInParent<ScrollRect>();
    if (!list) return false;
    const GameObject* view = list->viewport ? &list->viewport->gameObject() : &list->gameObject();
    for (const UiElement& e : elements) {
        if (e.object != view) continue;
        const Rect box = UiLayout::ScreenBounds(e);
        return Overlaps(e.clip ? Intersection(*e.clip, screen) : screen, box);
    }
    return false;
}

// True when a tap at the point would not land on the control at `index`: an element drawn over it,
// not inside it, takes the tap (a panel over it), or a control of its own does (a lock over a
// button, which a press from the keys must not get past).
bool TakenElsewhere(const std::vector<UiElement>& elements, std::size_t index, Vector2 point) {
    GameObject& own = *elements[index].object;
    for (std::size_t j = elements.size(); j-- > index;) {
        const UiElement& e = elements[j];
        const Graphic* g = e.object->GetComponent<Graphic>();
        if (!g || !g->raycastTarget || !g->isActiveAndEnabled() || !UiLayout::Hit(e, point)) continue;
        if (!e.object->transform().IsChildOf(own.transform())) return true;
        GameObject* handler = FindHandler<PointerClickHandler>(e.object);
        return handler && handler != &own && handler->transform().IsChildOf(own.transform());
    }
    return false;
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
    const Vector2 size = Renderer::ScreenSize(engine());
    const std::vector<UiElement> elements = UiLayout::Build(engine(), size);
    const Rect screen{0.0f, 0.0f, size.x, size.y};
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
        if (box.width <= 0.0f || box.height <= 0.0f) continue;
        // The focus reaches what a tap could: on the screen, inside its masks and not under something
        // that takes the tap instead. Scrolled out of a shown list's view a control still counts: the focus
        // scrolls it back in.
        const Rect seen = e.clip ? Intersection(*e.clip, screen) : screen;
        if (!Overlaps(seen, box) && !InShownList(elements, *e.object, screen)) continue;
        if (seen.Contains(box.center()) && TakenElsewhere(elements, i, box.center())) continue;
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
    // Finding the front panel lays the screen out, which reads the engine but changes nothing.
    const Panel* front = const_cast<EventSystem*>(this)->FrontPanel();
    w.Key("panel");
    if (front) {
        w.String(front->gameObject().Path());
    } else {
        w.Null();
    }
    w.EndObject();
    return w.Take();
}

Panel* EventSystem::FrontPanel() { return FrontScope().panel; }

std::vector<Selectable*> EventSystem::FocusOrder() { return FrontScope().controls; }

void EventSystem::MoveFocus(int step) {
    const Scope scope = FrontScope();
    // Where the arrows belong to the game, Tab must not wander onto a corner button either.
    if (scope.panel && !scope.panel->directionalFocus) return;
    const std::vector<Selectable*>& order = scope.controls;
    if (order.empty()) return;
    const int n = static_cast<int>(order.size());
    int at = -1;
    for (int i = 0; i < n; ++i) {
        if (&order[static_cast<std::size_t>(i)]->gameObject() == selected_.Get()) at = i;
    }
    const int next = at < 0 ? (step > 0 ? 0 : n - 1) : ((at + step) % n + n) % n;
    ShowFocus(order[static_cast<std::size_t>(next)]->gameObject());
}

void EventSystem::ShowFocus(GameObject& object) {
    focusVisible_ = true;
    SetSelectedGameObject(&object);
    ScrollRect* list = object.GetComponentInParent<ScrollRect>();
    if (!list || !list->content) return;
    // The whole entry of the list that holds the control comes into view (a shop card, not only its
    // button).
    Transform* entry = &object.transform();
    while (entry->parent() && entry->parent() != &list->content->transform()) entry = entry->parent();
    if (!entry->parent()) entry = &object.transform();
    if (auto* rect = entry->gameObject().GetComponent<RectTransform>()) list->Reveal(*rect);
}

void EventSystem::Navigate(const Scope& scope, Selectable* focused, Vector2 direction) {
    if (scope.controls.empty() || (scope.panel && !scope.panel->directionalFocus)) return;
    if (!focused || !focusVisible_) {
        const auto main = std::find(scope.controls.begin(), scope.controls.end(),
                                    scope.panel ? scope.panel->mainButton.Get() : nullptr);
        Selectable* shown = focused ? focused : main != scope.controls.end() ? *main : scope.controls.front();
        ShowFocus(shown->gameObject());
        return;
    }
    const auto at = std::find(scope.controls.begin(), scope.controls.end(), focused);
    const Rect& box = scope.boxes[static_cast<std::size_t>(at - scope.controls.begin())];
    const Vector2 from = box.center();
    const bool vertical = direction.x == 0.0f;
    Selectable* best = nullptr;
    float bestScore = std::numeric_limits<float>::infinity();
    for (std::size_t i = 0; i < scope.controls.size(); ++i) {
        if (scope.controls[i] == focused) continue;
        const Vector2 d = scope.boxes[i].center() - from;
        const float ahead = d.x * direction.x + d.y * direction.y;
        // Half a pixel keeps a control of the same row or column out of up and down or left and right.
        if (ahead <= 0.5f) continue;
        // Boxes that overlap across the way are in one row or column and count as straight ahead, so a
        // short switch under a long slider of a left-aligned column is the next row, not skipped.
        const Rect& other = scope.boxes[i];
        const bool overlap = vertical ? other.x < box.xMax() && box.x < other.xMax()
                                      : other.y < box.yMax() && box.y < other.yMax();
        const float offset = overlap ? 0.0f : std::abs(d.x * direction.y - d.y * direction.x);
        // Straight ahead wins over nearer but off to the side: the next in the row or column.
        const float score = ahead + 2.0f * offset;
        if (score < bestScore) {
            bestScore = score;
            best = scope.controls[i];
        }
    }
    if (best) ShowFocus(best->gameObject());
}

bool EventSystem::Activate(const Scope& scope, Selectable* control) {
    if (!control || !control->IsInteractable() || !TakesTap(*control)) return false;
    GameObject& o = control->gameObject();
    if (Wait(&o) > 0.0f) return false;
    // A tap on the middle of the control: every click handler of its object hears it, a button's
    // actions and its click sound alike, and a card or tab that is only a Selectable for the focus.
    const auto at = std::find(scope.controls.begin(), scope.controls.end(), control);
    PointerEventData e =
        Event(at != scope.controls.end()
                  ? scope.boxes[static_cast<std::size_t>(at - scope.controls.begin())].center()
                  : lastPosition_);
    e.pointerPress = &o;
    Execute<PointerClickHandler>(&o, [&](PointerClickHandler& h) { h.OnPointerClick(e); });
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
        if (cancel && (escape || (scope.panel->controllerBackCancels && !AnswersBack(*cancel))))
            Activate(scope, cancel);
        return;
    }
    Selectable* focused = nullptr;
    for (Selectable* s : scope.controls) {
        if (&s->gameObject() == selected_.Get()) focused = s;
    }
    // Keys typed into a field are the field's, but for the ones a one-line field has no use for: up
    // and down, and a controller's d-pad (a controller types nothing), go on to the next control.
    if ((field && field->isFocused()) || editingLastFrame_) {
        const Vector2 leave = PadDirection(input) + Vector2{0.0f, KeyDirection(input).y};
        if (leave != Vector2{} && focused) {
            focusVisible_ = true;
            Navigate(scope, focused, leave.y != 0.0f ? Vector2{0.0f, leave.y} : leave);
        }
        return;
    }
    if (enter) {
        Selectable* main = scope.panel ? scope.panel->mainButton.Get() : nullptr;
        if (focused && TakesTap(*focused)) {
            Activate(scope, focused);
        } else if (main && main->IsInteractable()) {
            Activate(scope, main);
        } else if (!focused && !scope.controls.empty() && (!scope.panel || scope.panel->directionalFocus)) {
            // Nothing to press yet (no main button, or one hidden now): show where the focus starts,
            // as the first arrow does; not where A is the game's (a level's jump).
            ShowFocus(scope.controls.front()->gameObject());
        }
    } else if (space) {
        Activate(scope, focused);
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
    FollowPanels();
}

void EventSystem::FollowPanels() {
    GameObject* selected = selected_.Get();
    if (!focusVisible_ || !selected) return;
    if (!selected->activeInHierarchy()) {
        GameObject* back = covered_.Get();
        covered_.Reset();
        if (back && back->activeInHierarchy()) SetSelectedGameObject(back);
        return;
    }
    // Laying the screen out again is only needed once a panel has been shown or hidden.
    if (Panel::ShownVersion() == panelsSeen_) return;
    panelsSeen_ = Panel::ShownVersion();
    const Scope scope = FrontScope();
    if (!scope.panel || selected->transform().IsChildOf(scope.panel->transform())) return;
    covered_ = selected;
    focusVisible_ = false;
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
