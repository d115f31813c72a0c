// One fixed scene, run in bare Box2D and through the engine's physics layer, so that the layer's cost
// can be read off and compared with other engines running the same scene:
//   gravity (0, -9.81), step 0.02 s, 8 velocity / 3 position iterations;
//   10 static platforms 8 x 0.5 centred at (-40 + 9i, 0), a static ground 200 x 1 at y = -5, friction 0.4;
//   300 dynamic bodies (density 1, friction 0.4): k = 0..299, c = k mod 30, r = k div 30,
//   at (-40 + 2.7c + 0.3(r mod 2), 3 + 1.1r), even k a box 0.5 x 0.5, odd k a circle of radius 0.25;
//   1,500 steps timed.
// Prints per-step microseconds of CPU time (median of several interleaved runs) with the ratio to bare Box2D,
// touching contacts and the mean height of the bodies after 25 steps (still falling) and at the end: the runs
// must agree.

#include <box2d/box2d.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"

namespace {

constexpr int kBodies = 300;
constexpr int kSteps = 1500;
constexpr int kCheckStep = 25;
constexpr int kRuns = 11;
constexpr float kStep = 0.02f;
constexpr float kStaticFriction = 0.4f;

struct Spot {
    float x, y;
    bool box;
};

// Worked out in double and rounded once, as the other engines' scripts do: float arithmetic would
// place some bodies one ulp apart and the piles would settle differently.
Spot BodySpot(int k) {
    const int c = k % 30;
    const int r = k / 30;
    return {static_cast<float>(-40.0 + 2.7 * c + 0.3 * (r % 2)), static_cast<float>(3.0 + 1.1 * r),
            k % 2 == 0};
}

struct Result {
    double microsPerStep;
    int contacts;
    double meanYAtCheck;
    double meanYAtEnd;
};

// The thread's own CPU time: on a machine shared with other work, wall time also counts the moments
// the run waited for a core.
double CpuMicros() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

Result RunBare() {
    b2World world(b2Vec2(0.0f, -9.81f));
    auto addStatic = [&](float x, float y, float hw, float hh) {
        b2BodyDef def;
        def.position.Set(x, y);
        b2Body* body = world.CreateBody(&def);
        b2PolygonShape shape;
        shape.SetAsBox(hw, hh);
        b2FixtureDef fd;
        fd.shape = &shape;
        fd.friction = kStaticFriction;
        body->CreateFixture(&fd);
    };
    for (int i = 0; i < 10; ++i) addStatic(-40.0f + 9.0f * static_cast<float>(i), 0.0f, 4.0f, 0.25f);
    addStatic(0.0f, -5.0f, 100.0f, 0.5f);
    std::vector<b2Body*> bodies;
    for (int k = 0; k < kBodies; ++k) {
        const Spot s = BodySpot(k);
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position.Set(s.x, s.y);
        b2Body* body = world.CreateBody(&def);
        b2PolygonShape box;
        box.SetAsBox(0.25f, 0.25f);
        b2CircleShape circle;
        circle.m_radius = 0.25f;
        b2FixtureDef fd;
        fd.shape = s.box ? static_cast<const b2Shape*>(&box) : &circle;
        fd.density = 1.0f;
        fd.friction = 0.4f;
        body->CreateFixture(&fd);
        bodies.push_back(body);
    }
    auto meanY = [&] {
        double sum = 0.0;
        for (const b2Body* b : bodies) sum += b->GetPosition().y;
        return sum / static_cast<double>(bodies.size());
    };
    Result r{};
    const double start = CpuMicros();
    for (int i = 1; i <= kSteps; ++i) {
        world.Step(kStep, 8, 3);
        if (i == kCheckStep) r.meanYAtCheck = meanY();
    }
    r.microsPerStep = (CpuMicros() - start) / kSteps;
    r.meanYAtEnd = meanY();
    for (const b2Contact* c = world.GetContactList(); c; c = c->GetNext())
        r.contacts += c->IsTouching() ? 1 : 0;
    return r;
}

// What a game component typically does every frame with its body.
class VelocityReader final : public paso::Component {
public:
    float sum = 0.0f;

protected:
    void Start() override { body_ = GetComponent<paso::Rigidbody2D>(); }
    void Update() override { sum += body_->velocity().y; }

private:
    paso::Rigidbody2D* body_ = nullptr;
};

enum class Drive {
    // The physics world's step alone, as the engine calls it.
    PhysicsStep,
    // Whole engine frames (component passes included), one physics step each.
    EngineFrame,
};

Result RunLayer(Drive drive, bool updatingComponent) {
    // The frame time in double, as the engine keeps it: a float 0.02 is a hair short and would
    // lose a step every few frames.
    paso::Engine engine(paso::Clock::Virtual(0.02));
    auto& world = engine.AddSystem(std::make_unique<paso::PhysicsWorld>());
    auto addStatic = [&](float x, float y, float w, float h) {
        paso::GameObject& o = engine.CreateObject("Static");
        o.transform().SetPosition({x, y});
        auto& box = o.AddComponent<paso::BoxCollider2D>();
        box.SetSize({w, h});
        box.SetFriction(kStaticFriction);
    };
    engine.BeginBatch();
    for (int i = 0; i < 10; ++i) addStatic(-40.0f + 9.0f * static_cast<float>(i), 0.0f, 8.0f, 0.5f);
    addStatic(0.0f, -5.0f, 200.0f, 1.0f);
    std::vector<paso::Transform*> bodies;
    for (int k = 0; k < kBodies; ++k) {
        const Spot s = BodySpot(k);
        paso::GameObject& o = engine.CreateObject(s.box ? "Box" : "Ball");
        o.transform().SetPosition({s.x, s.y});
        o.AddComponent<paso::Rigidbody2D>().SetUseAutoMass(true);
        if (s.box) {
            auto& box = o.AddComponent<paso::BoxCollider2D>();
            box.SetSize({0.5f, 0.5f});
        } else {
            auto& circle = o.AddComponent<paso::CircleCollider2D>();
            circle.SetRadius(0.25f);
        }
        if (updatingComponent) o.AddComponent<VelocityReader>();
        bodies.push_back(&o.transform());
    }
    engine.EndBatch();
    auto meanY = [&] {
        double sum = 0.0;
        for (const paso::Transform* t : bodies) sum += t->position().y;
        return sum / static_cast<double>(bodies.size());
    };
    Result r{};
    const double start = CpuMicros();
    for (int i = 1; i <= kSteps; ++i) {
        if (drive == Drive::PhysicsStep) {
            world.FixedStep(engine, kStep);
        } else {
            engine.Step();
        }
        if (i == kCheckStep) r.meanYAtCheck = meanY();
    }
    r.microsPerStep = (CpuMicros() - start) / kSteps;
    r.meanYAtEnd = meanY();
    r.contacts = world.TouchingContactCount();
    return r;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main() {
    struct Variant {
        const char* name;
        Result (*run)();
        std::vector<double> times;
        Result last;
    } variants[] = {
        {"bare Box2D", [] { return RunBare(); }, {}, {}},
        {"layer: physics step", [] { return RunLayer(Drive::PhysicsStep, false); }, {}, {}},
        {"layer: engine frame", [] { return RunLayer(Drive::EngineFrame, false); }, {}, {}},
        {"layer: engine frame + updating comp.", [] { return RunLayer(Drive::EngineFrame, true); }, {}, {}},
    };
    // Interleaved runs, so that a busy moment of the machine does not favour one variant.
    for (int run = 0; run < kRuns; ++run) {
        for (Variant& v : variants) {
            v.last = v.run();
            v.times.push_back(v.last.microsPerStep);
        }
    }
    const double bare = Median(variants[0].times);
    std::printf("%-36s %12s %8s %9s %14s %12s\n", "run", "us/step", "ratio", "contacts", "mean y @25",
                "mean y end");
    for (const Variant& v : variants) {
        const double t = Median(v.times);
        std::printf("%-36s %12.1f %8.3f %9d %14.6f %12.6f\n", v.name, t, t / bare, v.last.contacts,
                    v.last.meanYAtCheck, v.last.meanYAtEnd);
    }
    return 0;
}
