#include "platform/ui/EventSystem.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Input.h"
#include "platform/ui/PointerHandlers.h"
#include "platform/ui/Renderer.h"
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

}  // namespace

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

void EventSystem::Update() {
    if (const Input* input = engine().GetSystem<Input>()) Process(*input);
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
    SetSelectedGameObject(FindHandler<SelectHandler>(hit));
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
