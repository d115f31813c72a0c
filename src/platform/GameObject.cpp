/*
 * Keeps an object's active state and component list consistent with its place in the transform
 * tree. Each switch ends in one recursive pass that recomputes activeInHierarchy_ from the parent
 * downwards and refreshes components where the result changed. Component and name changes also
 * raise the structure count that remembered lookups depend on.
 */
#include "platform/GameObject.h"

#include <algorithm>

#include "platform/Engine.h"

namespace paso {

GameObject::GameObject(Engine& engine, std::string name)
    : engine_(&engine), name_(std::move(name)), transform_(*this) {}

// Members go in reverse order of declaration, so the components are destroyed while transform_
// still exists.
GameObject::~GameObject() = default;

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    OnHierarchyActiveMaybeChanged();
}

bool GameObject::IsActiveForFinds() const {
    if (activeInHierarchy_) return true;
    for (const Transform* t = &transform_; t; t = t->parent()) {
        const GameObject& o = t->gameObject();
        if (!o.activeSelf_ || !o.awaitingActivation_) return false;
    }
    return true;
}

std::string GameObject::Path() const {
    std::string path = name_;
    for (const Transform* t = transform_.parent(); t; t = t->parent())
        path.insert(0, "/").insert(0, t->gameObject().name());
    return path;
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.owner_ = this;
    components_.push_back(std::move(component));
    NoteStructureChange();
    // Comes last, so the engine sees a component that already has its owner and its place in the
    // list. The reference outlives the move because only the pointer moved.
    engine_->OnComponentAttached(c);
}

void GameObject::OnHierarchyActiveMaybeChanged() {
    const Transform* parent = transform_.parent();
    const bool parentActive = parent ? parent->gameObject().activeInHierarchy_ : true;
    const bool now = activeSelf_ && parentActive && !markedForDestroy_ && !awaitingActivation_;
    if (now != activeInHierarchy_) {
        // Stored before the callbacks and the recursion, since children read their parent's flag.
        activeInHierarchy_ = now;
        // Index loop: a callback may add components to this object.
        for (size_t i = 0; i < components_.size(); ++i) components_[i]->RefreshActive();
    }
    // Copy: a callback may re-parent children.
    const std::vector<Transform*> children = transform_.children();
    for (Transform* child : children) child->gameObject().OnHierarchyActiveMaybeChanged();
}

void GameObject::RemoveComponent(Component& component) {
    auto it = std::find_if(components_.begin(), components_.end(),
                           [&](const std::unique_ptr<Component>& c) { return c.get() == &component; });
    if (it != components_.end()) components_.erase(it);
    NoteStructureChange();
}

}  // namespace paso
