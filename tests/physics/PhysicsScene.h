/*
 * Gives the physics tests a ready engine and world, short builders for boxes and balls, and a
 * component that logs contacts. A test builds objects through PhysicsScene, runs frames on its
 * engine, then queries the world or reads the lines a ContactLog gathered. The engine owns the
 * objects, and the builders hand back references for further setup.
 */
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"

namespace paso {

// An engine stepping one physics step per frame, with a physics world and quick builders.
struct PhysicsScene {
    // Virtual time moves 0.02 s per frame, so 120 frames make 2.4 s.
    Engine engine{Clock::Virtual(0.02)};
    // Owned by the engine. It must stay declared after the engine, because its initializer uses
    // it.
    PhysicsWorld& world = engine.AddSystem(std::make_unique<PhysicsWorld>());

    // Adds no Rigidbody2D, so a box serves as fixed scenery unless the caller adds one.
    GameObject& Box(const std::string& name, Vector2 at, Vector2 size, int layer = 0) {
        GameObject& o = engine.CreateObject(name);
        o.SetLayer(layer);
        o.transform().SetPosition(at);
        o.AddComponent<BoxCollider2D>().SetSize(size);
        return o;
    }
    GameObject& Ball(const std::string& name, Vector2 at, float radius = 0.25f, int layer = 0) {
        GameObject& o = engine.CreateObject(name);
        o.SetLayer(layer);
        o.transform().SetPosition(at);
        o.AddComponent<Rigidbody2D>();
        o.AddComponent<CircleCollider2D>().SetRadius(radius);
        return o;
    }
};

// Writes every contact callback as "<Kind> <other object>", and runs an optional reaction.
class ContactLog final : public Component {
public:
    std::vector<std::string> lines;
    std::function<void(const std::string& kind, Collider2D& other)> react;
    Collision2D* lastEnter = nullptr;
    std::vector<Collision2D> collisions;

    void OnTriggerEnter2D(Collider2D& other) override { Note("TriggerEnter", other); }
    void OnTriggerStay2D(Collider2D& other) override { Note("TriggerStay", other); }
    void OnTriggerExit2D(Collider2D& other) override { Note("TriggerExit", other); }
    void OnCollisionEnter2D(const Collision2D& c) override {
        // Copied before Note runs, so a reaction can already find this collision at the back of
        // the list.
        collisions.push_back(c);
        Note("CollisionEnter", c.collider());
    }
    void OnCollisionStay2D(const Collision2D& c) override { Note("CollisionStay", c.collider()); }
    void OnCollisionExit2D(const Collision2D& c) override { Note("CollisionExit", c.collider()); }

    // The lines without the stays, which repeat every step.
    std::vector<std::string> Changes() const {
        std::vector<std::string> out;
        for (const std::string& l : lines) {
            if (l.find("Stay") == std::string::npos) out.push_back(l);
        }
        return out;
    }
    // Compares whole lines, for instance "TriggerEnter Coin".
    int Count(const std::string& line) const {
        int n = 0;
        for (const std::string& l : lines) n += l == line ? 1 : 0;
        return n;
    }

private:
    // The line is stored before the reaction runs, so whatever the reaction causes is logged after
    // it.
    void Note(const std::string& kind, Collider2D& other) {
        lines.push_back(kind + " " + other.gameObject().name());
        if (react) react(kind, other);
    }
};

}  // namespace paso
