/*
 * Owns the game objects and runs the frame loop, scene changes and deferred destruction. Step
 * starts waiting components, then runs physics steps, updates, routines, delayed calls, late
 * updates and rendering, and only then frees what was destroyed and builds a requested scene.
 * Creation inside a batch delays activation until the outermost EndBatch. Destroy with no delay
 * only marks and queues; ProcessDestroyQueue does the removal. The frame lists hold raw pointers
 * to components, so they must be purged before the objects that own them are freed.
 */
#include "platform/Engine.h"

#include <algorithm>
#include <unordered_set>

#include "platform/Log.h"

namespace paso {

Engine::Engine(std::unique_ptr<Clock> clock) : clock_(std::move(clock)) {}

Engine::~Engine() {
    // Must come before the systems are cleared: removing components reports each of them to the
    // systems through OnComponentRemoved.
    DestroyEverything();
    systems_.clear();
}

GameObject& Engine::CreateObject(std::string name, Transform* parent) {
    auto owned = std::make_unique<GameObject>(*this, std::move(name));
    GameObject& object = *owned;
    objects_.push_back(std::move(owned));
    roots_.push_back(&object.transform());
    if (batchDepth_ > 0) {
        // While this is set, EndBatch's walk up the parents treats the object as inactive, and so
        // everything below it.
        object.awaitingActivation_ = true;
        batchObjects_.push_back(&object);
    }
    if (parent) object.transform().SetParent(parent, false);
    object.OnHierarchyActiveMaybeChanged();
    return object;
}

GameObject& Engine::Instantiate(const Template& tmpl, Vector3 position, float rotation) {
    BeginBatch();
    GameObject& root = CreateObject(tmpl.name);
    if (tmpl.build) tmpl.build(root);
    // Placed after build, so the given position replaces one set by the template, and before
    // EndBatch, so Awake already sees the final placement.
    root.transform().SetPosition(position);
    root.transform().SetRotation(rotation);
    EndBatch();
    return root;
}

GameObject& Engine::Instantiate(const Template& tmpl, Transform& parent) {
    BeginBatch();
    GameObject& root = CreateObject(tmpl.name, &parent);
    if (tmpl.build) tmpl.build(root);
    EndBatch();
    return root;
}

void Engine::BeginBatch() { ++batchDepth_; }

void Engine::EndBatch() {
    // Only the outermost call activates. An Instantiate inside a scene builder takes the depth
    // from 1 to 2 and back to 1, so its objects wait for the scene's own EndBatch. A call without
    // a matching BeginBatch does nothing.
    if (batchDepth_ == 0 || --batchDepth_ > 0) return;
    std::vector<GameObject*> batch;
    // The list is taken over first, because an Awake below may open a batch of its own, which then
    // starts from an empty list.
    batch.swap(batchObjects_);
    // All flags are cleared before any activity is worked out, since an object's parent may come
    // later in the same batch.
    for (GameObject* o : batch) o->awaitingActivation_ = false;
    // Every object of the batch counts as active before the first Awake runs, so that components
    // find their collaborators anywhere in the new scene or template.
    for (GameObject* o : batch) {
        bool active = !o->IsMarkedForDestroy();
        for (const Transform* t = &o->transform(); t && active; t = t->parent()) {
            const GameObject& g = t->gameObject();
            active = g.activeSelf() && !g.awaitingActivation_;
        }
        o->activeInHierarchy_ = active;
    }
    for (GameObject* o : batch) {
        // The size is read again on each pass, as an Awake may add components to its own object
        // and reallocate the vector.
        for (size_t i = 0; i < o->components_.size(); ++i) o->components_[i]->RefreshActive();
    }
}

void Engine::OnParentChanged(GameObject& object, bool wasRoot) {
    Transform* t = &object.transform();
    if (wasRoot) roots_.erase(std::remove(roots_.begin(), roots_.end(), t), roots_.end());
    if (!t->parent()) roots_.push_back(t);
}

// Awake and OnEnable may run right here, but the component joins the frame lists only in
// MergeNewComponents at the next Step. The lists therefore do not grow while a frame walks them.
void Engine::OnComponentAttached(Component& component) {
    newComponents_.push_back(&component);
    component.RefreshActive();
}

void Engine::QueueStart(Component& component) {
    // A component switched off and on again before its Start would otherwise be queued twice.
    if (component.startQueued_) return;
    component.startQueued_ = true;
    startQueue_.push_back(&component);
}

void Engine::AddInvoke(Component& owner, float delay, std::function<void()> action) {
    delayedCalls_.push_back({Ref<Component>(owner), time_.timeAsDouble() + delay, std::move(action)});
}

// With a delay the object is not marked yet and goes on as normal until the time comes. Without
// one it is marked at once, which hides it from the finds and stops its frame calls, but its
// memory stays valid until the queue is processed.
void Engine::Destroy(GameObject& object, float delay) {
    if (object.IsMarkedForDestroy()) return;
    if (delay > 0.0f) {
        // The raw pointer says which kind of target this is and may be used only while the Ref
        // beside it still holds.
        delayedDestroys_.push_back({Ref<Object>(object), &object, nullptr, time_.timeAsDouble() + delay});
        return;
    }
    MarkForDestroy(object);
    destroyObjects_.push_back(&object);
}

// Marks the whole subtree at once, so children stop being found and updated in the same frame as
// their parent.
void Engine::MarkForDestroy(GameObject& object) {
    GameObject::NoteStructureChange();
    object.markedForDestroy_ = true;
    for (auto& c : object.components_) c->markedForDestroy_ = true;
    for (Transform* child : object.transform().children()) MarkForDestroy(child->gameObject());
}

void Engine::Destroy(Component& component, float delay) {
    if (component.IsMarkedForDestroy()) return;
    if (delay > 0.0f) {
        delayedDestroys_.push_back(
            {Ref<Object>(component), nullptr, &component, time_.timeAsDouble() + delay});
        return;
    }
    component.markedForDestroy_ = true;
    GameObject::NoteStructureChange();
    destroyComponents_.push_back(&component);
}

void Engine::DontDestroyOnLoad(GameObject& object) {
    // The flag goes on the root because BuildScene looks for it only there; marking a child
    // therefore keeps its whole tree.
    object.transform().root()->gameObject().persistent_ = true;
}

GameObject* Engine::Find(std::string_view nameOrPath, bool includeInactive) const {
    const size_t slash = nameOrPath.find('/');
    // For "Menu/Panel/Play" the part before the first slash must name a root, and "Panel/Play" is
    // looked up below it. Several roots may share a name, so a miss under one goes on to the next.
    if (slash != std::string_view::npos) {
        const std::string_view rootName = nameOrPath.substr(0, slash);
        for (Transform* root : roots_) {
            GameObject& o = root->gameObject();
            if (o.name() != rootName || o.IsMarkedForDestroy()) continue;
            Transform* found = root->Find(nameOrPath.substr(slash + 1));
            if (found && (includeInactive || found->gameObject().IsActiveForFinds()))
                return &found->gameObject();
        }
        return nullptr;
    }
    // A plain name matches at any depth; objects_ is in creation order, so the oldest match wins.
    for (const auto& o : objects_) {
        if (o->IsMarkedForDestroy() || (!includeInactive && !o->IsActiveForFinds())) continue;
        if (o->name() == nameOrPath) return o.get();
    }
    return nullptr;
}

GameObject* Engine::FindWithTag(std::string_view tag) const {
    for (const auto& o : objects_) {
        if (!o->IsMarkedForDestroy() && o->IsActiveForFinds() && o->CompareTag(tag)) return o.get();
    }
    return nullptr;
}

std::vector<GameObject*> Engine::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (const auto& o : objects_) {
        if (!o->IsMarkedForDestroy() && o->IsActiveForFinds() && o->CompareTag(tag)) out.push_back(o.get());
    }
    return out;
}

void Engine::RegisterScene(std::string name, SceneBuilder builder) {
    // Registering a name again replaces its builder.
    scenes_[std::move(name)] = std::move(builder);
}

bool Engine::HasScene(std::string_view name) const { return scenes_.find(name) != scenes_.end(); }

std::vector<std::string> Engine::SceneNames() const {
    std::vector<std::string> names;
    for (const auto& [name, builder] : scenes_) names.push_back(name);
    return names;
}

bool Engine::LoadScene(std::string_view name) {
    if (!HasScene(name)) {
        Log::Error("unknown scene: " + std::string(name));
        return false;
    }
    // Only noted here and built at the end of the Step, so the current frame finishes in the old
    // scene. A later request in the same frame replaces this one.
    pendingScene_ = std::string(name);
    return true;
}

bool Engine::LoadSceneNow(std::string_view name) {
    if (!HasScene(name)) {
        Log::Error("unknown scene: " + std::string(name));
        return false;
    }
    // A scene asked for earlier is dropped, or it would replace this one at the end of the frame.
    // The old scene is torn down within this call, so a component that calls it must not touch
    // itself afterwards unless its root is persistent.
    pendingScene_.reset();
    BuildScene(std::string(name));
    return true;
}

void Engine::BuildScene(const std::string& name) {
    for (auto& s : systems_) s->BeforeSceneBuild(*this, name);
    // Copy: a component's OnDestroy may create or destroy other objects.
    const std::vector<Transform*> roots = roots_;
    for (Transform* root : roots) {
        GameObject& o = root->gameObject();
        if (!o.persistent_) Destroy(o);
    }
    // The old scene is removed before the builder runs, so finds made by the new scene do not meet
    // its objects. Delayed destroys of persistent objects stay in force; those whose target is now
    // gone are dropped.
    ProcessDestroyQueue();
    delayedDestroys_.erase(std::remove_if(delayedDestroys_.begin(), delayedDestroys_.end(),
                                          [](const DelayedDestroy& d) { return !d.target; }),
                           delayedDestroys_.end());
    sceneName_ = name;
    // The name must be registered; LoadScene and LoadSceneNow check that. The builder is copied so
    // that it stays whole even if the scene is registered again while it runs.
    const SceneBuilder builder = scenes_.find(name)->second;
    BeginBatch();
    builder(*this);
    EndBatch();
}

void Engine::MergeNewComponents() {
    if (newComponents_.empty()) return;
    components_.insert(components_.end(), newComponents_.begin(), newComponents_.end());
    for (Component* c : newComponents_) {
        const std::uint8_t calls = c->frameCallbacks();
        if (calls & Component::kFixedUpdate) fixedUpdaters_.push_back(c);
        if (calls & Component::kUpdate) updaters_.push_back(c);
        if (calls & Component::kLateUpdate) lateUpdaters_.push_back(c);
    }
    newComponents_.clear();
}

void Engine::RunStarts() {
    // Index loop: Start may enable further components, which then start in the same pass.
    for (size_t i = 0; i < startQueue_.size(); ++i) {
        Component* c = startQueue_[i];
        // ProcessDestroyQueue blanks the entries of removed components instead of erasing them,
        // which keeps this index valid if a Start loads a scene at once.
        if (!c) continue;
        c->startQueued_ = false;
        // A component disabled while it waited is skipped here, and RefreshActive queues it again
        // when it is next enabled.
        if (c->started_ || !c->active_ || c->markedForDestroy_) continue;
        c->started_ = true;
        c->Start();
    }
    startQueue_.clear();
}

void Engine::RunDelayedCalls() {
    if (delayedCalls_.empty()) return;
    const double now = time_.timeAsDouble();
    std::vector<DelayedCall> due;
    // Calls still to come stay in front and due ones move to the back, both in the order they were
    // added. At time 5, due times 7, 4, 9, 3 leave 7 and 9 waiting and run 4, then 3.
    auto split = std::stable_partition(delayedCalls_.begin(), delayedCalls_.end(),
                                       [now](const DelayedCall& d) { return d.due > now; });
    std::move(split, delayedCalls_.end(), std::back_inserter(due));
    // Due calls leave the list before any runs, so an action may call Invoke freely; even with no
    // delay, the new call waits for the next frame.
    delayedCalls_.erase(split, delayedCalls_.end());
    for (DelayedCall& d : due) {
        Component* owner = d.owner.Get();
        // Only destruction cancels a call; a disabled owner still gets it.
        if (owner && !owner->IsMarkedForDestroy()) d.action();
    }
}

void Engine::RunDelayedDestroys() {
    if (delayedDestroys_.empty()) return;
    const double now = time_.timeAsDouble();
    std::vector<DelayedDestroy> due;
    // An entry whose target has already gone is taken out early, whatever its due time, and then
    // skipped below.
    auto split = std::stable_partition(delayedDestroys_.begin(), delayedDestroys_.end(),
                                       [now](const DelayedDestroy& d) { return d.due > now && d.target; });
    std::move(split, delayedDestroys_.end(), std::back_inserter(due));
    delayedDestroys_.erase(split, delayedDestroys_.end());
    for (DelayedDestroy& d : due) {
        if (!d.target) continue;
        if (d.object) Destroy(*d.object);
        if (d.component) Destroy(*d.component);
    }
}

void Engine::Step() {
    // In the background no game time passes, as a phone stops an app there: a level must not run on
    // without the child. Frames still run, so saves and uploads started there finish. A virtual
    // clock's frames are asked for one by one and keep their length.
    const bool away = paused_ && !clock_->IsVirtual();
    const int steps = time_.BeginFrame(away ? 0.0 : clock_->NextFrameSeconds());
    // Merging and starting come before the update loops, so a component made in the last frame
    // gets its Start and its first Update in this one. One enabled during this frame's updates
    // waits for the next RunStarts.
    MergeNewComponents();
    RunStarts();
    for (auto& s : systems_) s->FrameStart(*this);

    for (int i = 0; i < steps; ++i) {
        time_.inFixedStep_ = true;
        const size_t count = fixedUpdaters_.size();
        // The second bound matters when a callback shrinks the list, as LoadSceneNow does by
        // removing components at once.
        for (size_t k = 0; k < count && k < fixedUpdaters_.size(); ++k) {
            Component* c = fixedUpdaters_[k];
            if (c->active_ && c->started_ && !c->markedForDestroy_) c->FixedUpdate();
        }
        for (auto& s : systems_) s->FixedStep(*this, time_.fixedDeltaTime());
        time_.inFixedStep_ = false;
        routines_.ResumeFixedPass();
    }

    {
        const size_t count = updaters_.size();
        for (size_t k = 0; k < count && k < updaters_.size(); ++k) {
            Component* c = updaters_[k];
            if (c->active_ && c->started_ && !c->markedForDestroy_) c->Update();
        }
    }
    routines_.ResumeFramePass();
    RunDelayedCalls();
    for (auto& s : systems_) s->AfterRoutines(*this);
    {
        const size_t count = lateUpdaters_.size();
        for (size_t k = 0; k < count && k < lateUpdaters_.size(); ++k) {
            Component* c = lateUpdaters_[k];
            if (c->active_ && c->started_ && !c->markedForDestroy_) c->LateUpdate();
        }
    }
    for (auto& s : systems_) s->Render(*this);

    // Destruction waits until after rendering, so pointers to an object destroyed during this
    // frame's updates stay valid through the late updates.
    RunDelayedDestroys();
    ProcessDestroyQueue();
    if (pendingScene_) {
        const std::string name = *pendingScene_;
        // Cleared before the build, so a LoadScene called from the builder or an Awake is kept for
        // the end of the next frame.
        pendingScene_.reset();
        BuildScene(name);
        // A slow build must not age the new scene's controls past their press guard before its
        // first frame: the taps that queued up meanwhile would land on them.
        clock_->Restart();
    }
    for (auto& s : systems_) s->EndOfFrame(*this);
}

void Engine::RunFrames(int frames) {
    // Quit is noticed between frames; the frame that asked for it still runs to its end.
    for (int i = 0; i < frames && !quitRequested_; ++i) Step();
}

void Engine::SetApplicationPaused(bool paused) {
    // The system may say the same thing more than once (a phone: "will" and then "did" go away).
    if (paused == paused_) return;
    paused_ = paused;
    // The time away belongs to no frame: the game goes on from where it stood.
    if (!paused) clock_->Restart();
    // Taken as a copy because a callback may add components, and with the unmerged ones included,
    // since they may already be active.
    const std::vector<Component*> all = [this] {
        std::vector<Component*> v = components_;
        v.insert(v.end(), newComponents_.begin(), newComponents_.end());
        return v;
    }();
    for (Component* c : all) {
        if (c->active_ && !c->markedForDestroy_) c->OnApplicationPause(paused);
    }
    for (auto& s : systems_) s->ApplicationPause(*this, paused);
}

void Engine::Quit() {
    if (quitRequested_) return;
    // Set before the callbacks, so a Quit called from OnApplicationQuit returns at once. Objects
    // are not destroyed here; that is left to the destructor.
    quitRequested_ = true;
    std::vector<Component*> all = components_;
    all.insert(all.end(), newComponents_.begin(), newComponents_.end());
    for (Component* c : all) {
        if (c->active_ && !c->markedForDestroy_) c->OnApplicationQuit();
    }
    for (auto& s : systems_) s->ApplicationQuit(*this);
}

void Engine::ProcessDestroyQueue() {
    // OnDestroy may destroy further objects; those go in the next round of the same frame.
    for (int round = 0; round < 64 && (!destroyObjects_.empty() || !destroyComponents_.empty()); ++round) {
        std::vector<GameObject*> objects;
        objects.swap(destroyObjects_);
        std::vector<Component*> single;
        single.swap(destroyComponents_);

        std::vector<GameObject*> dyingObjects;
        std::vector<Component*> dying;
        std::function<void(GameObject&)> collect = [&](GameObject& o) {
            // A child that joined a dying parent after Destroy was asked for goes with it: mark it too.
            o.markedForDestroy_ = true;
            for (auto& c : o.components_) c->markedForDestroy_ = true;
            dyingObjects.push_back(&o);
            for (auto& c : o.components_) dying.push_back(c.get());
            for (Transform* child : o.transform().children()) collect(child->gameObject());
        };
        for (GameObject* o : objects) collect(*o);
        GameObject::NoteStructureChange();
        for (Component* c : single) {
            // A component whose object goes too is handled with the object.
            if (!c->owner_->IsMarkedForDestroy()) dying.push_back(c);
        }

        for (Component* c : dying) {
            if (c->active_) {
                // Cleared before OnDisable, so a routine started from there is refused.
                c->active_ = false;
                c->StopAllRoutines();
                c->OnDisable();
            }
            c->StopAllRoutines();
        }
        // A second pass, so every dying component has been disabled before the first OnDestroy
        // runs. A component that never woke, because its object was never active, gets no
        // OnDestroy.
        for (Component* c : dying) {
            if (c->awoken_) c->OnDestroy();
            c->StopAllRoutines();
            for (auto& s : systems_) s->OnComponentRemoved(*c);
        }

        const std::unordered_set<Component*> dyingSet(dying.begin(), dying.end());
        auto gone = [&](Component* c) { return dyingSet.count(c) > 0; };
        std::erase_if(components_, gone);
        std::erase_if(fixedUpdaters_, gone);
        std::erase_if(updaters_, gone);
        std::erase_if(lateUpdaters_, gone);
        std::erase_if(newComponents_, gone);
        for (Component*& c : startQueue_) {
            if (c && gone(c)) c = nullptr;
        }

        const std::unordered_set<GameObject*> dyingObjectSet(dyingObjects.begin(), dyingObjects.end());
        for (GameObject* o : dyingObjects) {
            Transform& t = o->transform();
            Transform* parent = t.parent();
            // A surviving parent must drop the child from its list, and a root must leave roots_.
            // When the parent dies too, cutting the links below is enough, and no dying transform
            // then points at one that is freed before it.
            if (parent && !dyingObjectSet.count(&parent->gameObject())) {
                t.DetachFromParent();
            } else if (!parent) {
                roots_.erase(std::remove(roots_.begin(), roots_.end(), &t), roots_.end());
            }
            t.parent_ = nullptr;
            t.children_.clear();
        }
        // Runs before the objects are freed, because the owner is read through the component.
        // Components of dying objects are left to go with them.
        for (Component* c : single) {
            if (!dyingObjectSet.count(c->owner_)) c->owner_->RemoveComponent(*c);
        }
        std::erase_if(objects_, [&](const std::unique_ptr<GameObject>& o) {
            return dyingObjectSet.count(o.get()) > 0;
        });
        GameObject::NoteStructureChange();
    }
}

void Engine::DestroyEverything() {
    pendingScene_.reset();
    const std::vector<Transform*> roots = roots_;
    // Unlike BuildScene, this takes persistent roots as well.
    for (Transform* root : roots) Destroy(root->gameObject());
    ProcessDestroyQueue();
    delayedCalls_.clear();
    delayedDestroys_.clear();
}

}  // namespace paso
