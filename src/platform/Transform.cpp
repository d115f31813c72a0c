/*
 * Computes world placement from local values by walking up the parent chain on each call; nothing
 * is cached, so a moved parent shows in its descendants at once. The setters go the other way and
 * store the local value that gives the requested world one. The rest maintains the hierarchy:
 * parent_ and the parent's children_ must always agree, and objects without a parent are listed by
 * the engine instead, which siblings() hides from the index methods.
 */
#include "platform/Transform.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/Engine.h"
#include "platform/GameObject.h"

namespace paso {

namespace {

constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;

// Turns counter-clockwise for positive degrees: (1, 0) by 90 gives (0, 1), up to rounding.
Vector2 Rotate(Vector2 v, float degrees) {
    const float r = degrees * kDegToRad;
    const float c = std::cos(r);
    const float s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

}  // namespace

// Scales, then rotates, then moves. With position (10, 0), rotation 90 and scale 2, the local
// point (1, 0) becomes (2, 0), then (0, 2), then (10, 2). Depth is only offset, neither scaled nor
// turned.
Vector3 Transform::TransformPoint(Vector3 local) const {
    const Vector3 s = lossyScale();
    const Vector2 scaled{local.x * s.x, local.y * s.y};
    const Vector2 turned = Rotate(scaled, rotation());
    const Vector3 origin = position();
    return {origin.x + turned.x, origin.y + turned.y, origin.z + local.z};
}

// Undoes TransformPoint in reverse order: move back, turn back, divide by the scale. An axis with
// scale 0 has no inverse and gives 0 instead of a division by zero.
Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    const Vector3 origin = position();
    const Vector2 turned = Rotate({world.x - origin.x, world.y - origin.y}, -rotation());
    const Vector3 s = lossyScale();
    return {s.x != 0.0f ? turned.x / s.x : 0.0f, s.y != 0.0f ? turned.y / s.y : 0.0f, world.z - origin.z};
}

// Gives the same result as the parent's TransformPoint on the local position, which is why
// SetPosition can use InverseTransformPoint.
Vector3 Transform::position() const {
    if (!parent_) return localPosition_;
    // The parent maps the local offset through its own scale and rotation.
    const Vector3 ps = parent_->lossyScale();
    const Vector2 turned = Rotate({localPosition_.x * ps.x, localPosition_.y * ps.y}, parent_->rotation());
    const Vector3 origin = parent_->position();
    return {origin.x + turned.x, origin.y + turned.y, origin.z + localPosition_.z};
}

void Transform::SetPosition(Vector3 world) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(world) : world;
}

// Angles simply add up and are not wrapped: 270 under a parent at 180 reads 450.
float Transform::rotation() const { return parent_ ? parent_->rotation() + localRotation_ : localRotation_; }

void Transform::SetRotation(float worldDegrees) {
    localRotation_ = parent_ ? worldDegrees - parent_->rotation() : worldDegrees;
}

Vector3 Transform::lossyScale() const {
    if (!parent_) return localScale_;
    const Vector3 p = parent_->lossyScale();
    return {p.x * localScale_.x, p.y * localScale_.y, p.z * localScale_.z};
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    // Refuse cycles: an object cannot become a child of its own descendant.
    for (Transform* t = newParent; t; t = t->parent_) {
        if (t == this) return;
    }
    // The world values and wasRoot must be read before detaching, since they depend on the old
    // parent_.
    const Vector3 worldPos = position();
    const float worldRot = rotation();
    const Vector3 worldScale = lossyScale();
    const bool wasRoot = parent_ == nullptr;
    DetachFromParent();
    parent_ = newParent;
    if (parent_) parent_->children_.push_back(this);
    GameObject::NoteStructureChange();
    owner_->engine().OnParentChanged(*owner_, wasRoot);
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        if (parent_) {
            const Vector3 ps = parent_->lossyScale();
            // Divides out the new parent's scale: a world scale of 2 under a parent scaled by 4
            // becomes 0.5 locally. A zero parent scale gives 0.
            localScale_ = {ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0,
                           ps.z != 0 ? worldScale.z / ps.z : 0};
        } else {
            localScale_ = worldScale;
        }
    }
    owner_->OnHierarchyActiveMaybeChanged();
}

// Does nothing for a root. It leaves the engine's root list alone, so SetParent reports the move
// through OnParentChanged.
void Transform::DetachFromParent() {
    if (!parent_) return;
    auto& list = parent_->children_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    parent_ = nullptr;
    GameObject::NoteStructureChange();
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

// An empty path answers this transform itself. The first child with a matching name wins at each
// level and there is no backtracking: with two children named "A", "A/B" searches only the first.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* child : current->children_) {
            if (child->gameObject().name() == part) {
                next = child;
                break;
            }
        }
        if (!next) return nullptr;
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(current);
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

std::vector<Transform*>& Transform::siblings() const {
    return parent_ ? parent_->children_ : owner_->engine().RootTransforms();
}

// Answers 0 when the transform is not in the list, the same as for the first sibling.
int Transform::GetSiblingIndex() const {
    const auto& list = siblings();
    const auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? 0 : static_cast<int>(it - list.begin());
}

void Transform::SetSiblingIndex(int index) {
    auto& list = siblings();
    const auto it = std::find(list.begin(), list.end(), this);
    if (it == list.end()) return;
    list.erase(it);
    // Clamped after the removal, so the index counts places among the other siblings: moving A to
    // 1 in A, B, C gives B, A, C, and a too large index means last.
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, const_cast<Transform*>(this));
    GameObject::NoteStructureChange();
}

// The walk starts at this transform, so it counts as a child of itself.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_) {
        if (t == &ancestor) return true;
    }
    return false;
}

}  // namespace paso
