#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Clock.h"
#include "platform/Component.h"
#include "platform/EngineSystem.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/RoutineScheduler.h"
#include "platform/Template.h"
#include "platform/Time.h"
#include "platform/Vector3.h"

namespace paso {

using SceneBuilder = std::function<void(Engine& engine)>;

// Owns the objects of the running game and drives the frame:
//   Start of new components → FrameStart of systems → physics steps (FixedUpdate, physics, routines
//   waiting for a step) → Update → routines and delayed calls → AfterRoutines → LateUpdate → Render →
//   end of frame (destroyed objects removed, a requested scene loaded: BeforeSceneBuild of systems, then
//   the old scene goes and the new one is built) → EndOfFrame of systems.
class Engine {
public:
    explicit Engine(std::unique_ptr<Clock> clock = Clock::Virtual());
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Time& time() { return time_; }
    const Time& time() const { return time_; }
    RoutineScheduler& routines() { return routines_; }
    bool usesVirtualClock() const { return clock_->IsVirtual(); }

    // Objects.
    GameObject& CreateObject(std::string name, Transform* parent = nullptr);
    GameObject& Instantiate(const Template& tmpl, Vector3 position, float rotation = 0.0f);
    GameObject& Instantiate(const Template& tmpl, Transform& parent);
    // Removal happens at the end of the frame (or after `delay` seconds of game time).
    void Destroy(GameObject& object, float delay = 0.0f);
    void Destroy(Component& component, float delay = 0.0f);
    // Keeps the object's root across scene loads.
    void DontDestroyOnLoad(GameObject& object);

    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (const auto& o : objects_) {
            if (o->IsMarkedForDestroy() || (!includeInactive && !o->IsActiveForFinds())) continue;
            if (T* t = o->GetComponent<T>()) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (const auto& o : objects_) {
            if (o->IsMarkedForDestroy() || (!includeInactive && !o->IsActiveForFinds())) continue;
            for (T* t : o->GetComponents<T>()) out.push_back(t);
        }
        return out;
    }
    // An active object by name, or by path from a root ("Canvas/Panel/Button").
    GameObject* Find(std::string_view nameOrPath, bool includeInactive = false) const;
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
    const std::vector<Transform*>& roots() const { return roots_; }
    std::size_t objectCount() const { return objects_.size(); }

    // Scenes.
    void RegisterScene(std::string name, SceneBuilder builder);
    bool HasScene(std::string_view name) const;
    std::vector<std::string> SceneNames() const;
    // Replaces the current scene at the end of the frame; false for an unknown name.
    bool LoadScene(std::string_view name);
    // Builds a scene at once (before the first frame, or from tools and tests).
    bool LoadSceneNow(std::string_view name);
    const std::string& sceneName() const { return sceneName_; }
    bool sceneLoadPending() const { return pendingScene_.has_value(); }

    // The frame.
    void Step();
    void RunFrames(int frames);
    // Tells every active component and system that the application went to the background or came
    // back; only a change is passed on.
    void SetApplicationPaused(bool paused);
    bool applicationPaused() const { return paused_; }
    // Tells every active component that the application quits, then asks the loop to stop.
    void Quit();
    bool quitRequested() const { return quitRequested_; }

    // Systems.
    template <class T>
    T& AddSystem(std::unique_ptr<T> system) {
        T& ref = *system;
        systems_.push_back(std::move(system));
        return ref;
    }
    template <class T>
    T* GetSystem() const {
        for (const auto& s : systems_) {
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        }
        return nullptr;
    }

    // Building a batch (a scene or a template): activation of everything created waits for EndBatch.
    void BeginBatch();
    void EndBatch();

private:
    friend class Component;
    friend class GameObject;
    friend class Transform;

    struct DelayedDestroy {
        Ref<Object> target;
        GameObject* object;
        Component* component;
        double due;
    };
    struct DelayedCall {
        Ref<Component> owner;
        double due;
        std::function<void()> action;
    };

    std::vector<Transform*>& RootTransforms() { return roots_; }
    void OnParentChanged(GameObject& object, bool wasRoot);
    void OnComponentAttached(Component& component);
    void QueueStart(Component& component);
    void AddInvoke(Component& owner, float delay, std::function<void()> action);

    void MergeNewComponents();
    void RunStarts();
    void RunDelayedCalls();
    void RunDelayedDestroys();
    void ProcessDestroyQueue();
    void BuildScene(const std::string& name);
    void MarkForDestroy(GameObject& object);
    void DestroyEverything();

    std::unique_ptr<Clock> clock_;
    Time time_;
    RoutineScheduler routines_{time_};
    std::vector<std::unique_ptr<EngineSystem>> systems_;

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Transform*> roots_;
    std::vector<Component*> components_;
    // The components whose class overrides FixedUpdate, Update or LateUpdate, in the order of components_.
    std::vector<Component*> fixedUpdaters_;
    std::vector<Component*> updaters_;
    std::vector<Component*> lateUpdaters_;
    std::vector<Component*> newComponents_;
    std::vector<Component*> startQueue_;
    std::vector<GameObject*> destroyObjects_;
    std::vector<Component*> destroyComponents_;
    std::vector<DelayedDestroy> delayedDestroys_;
    std::vector<DelayedCall> delayedCalls_;

    int batchDepth_ = 0;
    std::vector<GameObject*> batchObjects_;

    std::map<std::string, SceneBuilder, std::less<>> scenes_;
    std::string sceneName_;
    std::optional<std::string> pendingScene_;
    bool quitRequested_ = false;
    bool paused_ = false;
};

}  // namespace paso
