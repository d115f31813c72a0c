#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Transform.h"

namespace paso {

class Engine;

// A named thing in a scene: a transform, a tag, a layer, an active flag and components.
// Objects are created and owned by the Engine; they are removed at the end of the frame
// in which they are destroyed.
class GameObject final : public Object {
public:
    GameObject(Engine& engine, std::string name);
    ~GameObject() override;

    Engine& engine() const { return *engine_; }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    const std::string& name() const { return name_; }
    void SetName(std::string name) {
        name_ = std::move(name);
        NoteStructureChange();
    }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Active, or about to be: an object of a scene or template still being built counts as active
    // when it and its parents are switched on, so that the builder's finds see it.
    bool IsActiveForFinds() const;
    // Switching an object off switches off its children with it (OnDisable on each enabled component).
    void SetActive(bool active);
    bool IsPersistent() const { return persistent_; }
    // Path of names from the root, separated by '/'.
    std::string Path() const;

    // Counts the changes that can change what a find by path or a component lookup returns: objects
    // named, re-parented, reordered or going, components added or going. A lookup remembered with
    // the count it was made at holds while the count stays.
    static std::uint64_t StructureVersion() { return structureVersion_.load(std::memory_order_relaxed); }
    static void NoteStructureChange() { structureVersion_.fetch_add(1, std::memory_order_relaxed); }

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        static constexpr std::uint8_t kContactCallbacks = Component::ContactCallbacksOf<T>();
        component->contactCallbacks_ = kContactCallbacks;
        static constexpr std::uint8_t kFrameCallbacks = Component::FrameCallbacksOf<T>();
        component->frameCallbacks_ = kFrameCallbacks;
        T& ref = *component;
        Attach(std::move(component));
        return ref;
    }

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_) {
            if (c->IsMarkedForDestroy()) continue;
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        }
        return nullptr;
    }

    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_) {
            if (c->IsMarkedForDestroy()) continue;
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        }
        return out;
    }

    // Depth-first, this object first, children in order.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* own = GetComponent<T>()) return own;
        for (Transform* child : transform_.children()) {
            if (T* found = child->gameObject().GetComponentInChildren<T>(includeInactive)) return found;
        }
        return nullptr;
    }

    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }

    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = &transform_; t; t = t->parent()) {
            if (T* found = t->gameObject().GetComponent<T>()) return found;
        }
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    inline static std::atomic<std::uint64_t> structureVersion_{0};
    friend class Engine;
    friend class Transform;

    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (T* t : GetComponents<T>()) out.push_back(t);
        for (Transform* child : transform_.children())
            child->gameObject().CollectInChildren(out, includeInactive);
    }

    void Attach(std::unique_ptr<Component> component);
    // Recomputes activeInHierarchy down the tree and runs the enable/disable calls that follow.
    void OnHierarchyActiveMaybeChanged();
    void RemoveComponent(Component& component);

    Engine* engine_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool persistent_ = false;
    // Set while a scene or template is being built: activation waits until the whole batch exists.
    bool awaitingActivation_ = false;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* Component::GetComponent() const {
    return owner_->GetComponent<T>();
}

}  // namespace paso
