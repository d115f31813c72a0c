// The test level's cost per frame against bare Box2D stepping the same bodies:
//   the level's world as authored (ground, walls, floating platforms, 30 coins, the puddle, 4 enemies,
//   the chest, the kill zone) with the avatar and 10 moving blocks (kinematic, bobbing up and down,
//   turning every 50 steps), one physics step of 0.02 s per frame, 8 velocity / 3 position iterations;
//   the engine run drives the avatar as the end-to-end bot does (jumps at the gaps, into the shaft and
//   off the walls, strikes the enemy just ahead, shoots once charged) for 900 frames, 18 s of game
//   time: the run over the first gap, past the koopa, up the wall shaft, over the plateau and its
//   enemies, over the second gap to the chest, where the avatar stops and stands; the kill zone
//   stays at the start (the bench's camera does not carry it), so an avatar that misses a gap keeps
//   falling (and simulating);
//   the bare runs build one Box2D body per collider of the engine scene, from the same shapes, and
//   step 900 times. The driven bare run gives every moving body, before each step, the velocity the
//   engine run's logic had given it before that step, and takes out the colliders that the engine
//   run took out (collected coins, beaten enemies) at the same steps: the same bodies doing the same
//   motion, as a game written on Box2D alone would drive them. The resting bare run only turns the
//   blocks: the avatar and the enemies fall asleep where they stand.
// Prints per-frame microseconds of CPU time (median of interleaved runs) and the ratios.

#include <box2d/box2d.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <new>
#include <vector>

#include "platform/Engine.h"
#include "platform/EngineSystem.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/Ref.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsLayers.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/ui/Input.h"
#include "play/CameraFollow.h"
#include "play/Enemy.h"
#include "play/Player.h"
#include "profile/PlayerDataController.h"
#include "profile/PlayerRanks.h"
#include "scenes/AvatarBuilder.h"
#include "scenes/LevelScreen.h"
#include "scenes/ShellSceneKit.h"

// Every allocation of the process goes through here, so that the benchmark can count those a level
// frame makes.
namespace {
std::atomic<long long> allocations{0};
}  // namespace

void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using paso::game::AvatarBuilder;
using paso::game::LevelScreen;
using paso::game::ShellSceneKit;

constexpr int kFrames = 900;
constexpr int kRuns = 7;
constexpr int kBlocks = 10;
constexpr int kTurnEvery = 50;
constexpr float kStep = 0.02f;
constexpr float kBobSpeed = 1.5f;
// The bot strikes an enemy this close ahead, and fires the charged special attack at one this close.
constexpr float kStrikeReach = 2.4f;
constexpr float kSpecialReach = 8.0f;

double CpuMicros() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

// A moving block: it bobs up and down, turning every 50 physics steps.
class Bobber final : public paso::Component {
public:
    int steps = 0;

protected:
    void Start() override { body_ = GetComponent<paso::Rigidbody2D>(); }
    void FixedUpdate() override {
        if (steps++ % kTurnEvery == 0)
            body_->SetVelocity({0.0f, (steps / kTurnEvery) % 2 == 0 ? kBobSpeed : -kBobSpeed});
    }

private:
    paso::Rigidbody2D* body_ = nullptr;
};

// What the engine run did to the colliders in the world after its first frame, step by step.
struct Script {
    struct Motion {
        int collider;
        b2Vec2 velocity;
        float angularVelocity;  // radians per second
    };
    struct Step {
        std::vector<Motion> motions;
        std::vector<int> removed;
    };
    std::vector<Step> steps;
    float endX = 0.0f;
};

// Records, just before each physics step (after the components' FixedUpdate), the velocity of every
// moving body and the colliders that have left the world. Used only in an untimed run.
class Recorder final : public paso::EngineSystem {
public:
    explicit Recorder(Script& script) : script_(script) {}
    void Track(const std::vector<paso::Collider2D*>& colliders) {
        for (paso::Collider2D* c : colliders) tracked_.emplace_back(c);
        inWorld_.assign(colliders.size(), true);
    }
    void FixedStep(paso::Engine& engine, float seconds) override {
        (void)engine;
        (void)seconds;
        if (tracked_.empty()) return;
        Script::Step step;
        for (std::size_t i = 0; i < tracked_.size(); ++i) {
            paso::Collider2D* c = tracked_[i].Get();
            const bool in = c && c->IsInWorld();
            if (inWorld_[i] && !in) step.removed.push_back(static_cast<int>(i));
            inWorld_[i] = in;
            const paso::Rigidbody2D* rb = in ? c->attachedRigidbody() : nullptr;
            if (!rb || rb->bodyType() == paso::RigidbodyType2D::Static) continue;
            const paso::Vector2 v = rb->velocity();
            step.motions.push_back(
                {static_cast<int>(i), {v.x, v.y}, rb->angularVelocity() * 3.14159265358979f / 180.0f});
        }
        script_.steps.push_back(std::move(step));
    }

private:
    Script& script_;
    std::vector<paso::Ref<paso::Collider2D>> tracked_;
    std::vector<bool> inWorld_;
};

struct Level {
    paso::Engine engine{paso::Clock::Virtual(kStep)};
    paso::game::Player* player = nullptr;
    std::vector<paso::GameObject*> blocks;
    Recorder* recorder = nullptr;

    explicit Level(Script* record = nullptr) {
        engine.AddSystem(std::make_unique<paso::Input>());
        if (record) recorder = &engine.AddSystem(std::make_unique<Recorder>(*record));
        engine.AddSystem(std::make_unique<paso::PhysicsWorld>());
        engine.BeginBatch();
        paso::GameObject& profile = engine.CreateObject("Profile");
        profile.AddComponent<paso::game::PlayerRanks>();
        profile.AddComponent<paso::game::PlayerDataController>();
        // The level's camera follows the avatar as in the game; its kill zone stays at the start.
        ShellSceneKit::AddCamera(engine, ShellSceneKit::kSky);
        player = &LevelScreen::BuildWorld(engine);
        if (auto* follow = engine.FindObjectOfType<paso::game::CameraFollow>()) follow->DeadCollider = {};
        for (int i = 0; i < kBlocks; ++i) {
            paso::GameObject& block = engine.CreateObject("Block");
            block.SetLayer(AvatarBuilder::kPlatformLayer);
            block.transform().SetPosition(
                {88.0f + 1.8f * static_cast<float>(i), LevelScreen::kGroundTop + 4.0f, 0.0f});
            block.AddComponent<paso::Rigidbody2D>().SetBodyType(paso::RigidbodyType2D::Kinematic);
            block.AddComponent<paso::BoxCollider2D>().SetSize({1.0f, 1.0f});
            block.AddComponent<Bobber>();
            blocks.push_back(&block);
        }
        engine.EndBatch();
        for (paso::game::Enemy* e : engine.FindObjectsOfType<paso::game::Enemy>()) enemies.emplace_back(e);
    }

    // The bot of the end-to-end test, in a few lines: it takes off before each gap, jumps into the wall
    // shaft and off each wall the probe meets, strikes an enemy just ahead and fires the charged
    // special attack at one within reach.
    void Drive() {
        ++frame_;
        paso::game::Player& p = *player;
        const paso::Vector3 at = p.transform().position();
        const bool free = p.isGrounded && !p.isStuned;
        if (free && ((at.x >= 17.6f && at.x <= 19.6f) || (at.x >= 73.0f && at.x <= 75.5f))) {
            p.Jump();
            return;
        }
        if (free && at.x >= 41.2f && at.x < 43.5f && wallJumps_ == 0) {
            p.Jump();
            return;
        }
        if (p.isWalled && !p.isGrounded && !walled_) {
            p.Jump();
            ++wallJumps_;
        }
        walled_ = p.isWalled && !p.isGrounded;
        const paso::game::Enemy* target = nullptr;
        for (const paso::Ref<paso::game::Enemy>& ref : enemies) {
            const paso::game::Enemy* e = ref.Get();
            if (!e || e->isDead) continue;
            const paso::Vector3 ea = e->transform().position();
            if (ea.x > at.x - 0.5f && ea.x < at.x + kSpecialReach && std::fabs(ea.y - at.y) < 1.6f &&
                (!target || ea.x < target->transform().position().x))
                target = e;
        }
        if (!target || frame_ - struckAt_ <= 12 || !free) return;
        if (p.attackEnergy >= 100.0f) {
            p.SpecialAttack();
            struckAt_ = frame_;
        } else if (target->transform().position().x - at.x < kStrikeReach) {
            p.Attack();
            struckAt_ = frame_;
        }
    }

    std::vector<paso::Ref<paso::game::Enemy>> enemies;
    bool walled_ = false;
    int wallJumps_ = 0;
    int frame_ = 0;
    int struckAt_ = -100;
};

// The colliders in the world after the first frame, in the engine's order: what both bare runs build.
std::vector<paso::Collider2D*> CollidersInWorld(const Level& level) {
    std::vector<paso::Collider2D*> out;
    for (paso::Collider2D* c : level.engine.FindObjectsOfType<paso::Collider2D>()) {
        if (c->IsInWorld()) out.push_back(c);
    }
    return out;
}

// An untimed engine run that writes down what the driven bare run replays.
Script Record() {
    Script script;
    Level level(&script);
    level.engine.Step();
    level.recorder->Track(CollidersInWorld(level));
    for (int i = 0; i < kFrames; ++i) {
        level.Drive();
        level.engine.Step();
    }
    script.endX = level.player->transform().position().x;
    return script;
}

// The timed loops are functions of their own so that an instruction count can name them.
[[gnu::noinline]] void StepLevel(Level& level) {
    for (int i = 0; i < kFrames; ++i) {
        level.Drive();
        level.engine.Step();
    }
}

double RunEngine(float& endX, double& allocationsPerFrame) {
    Level level;
    level.engine.Step();
    const long long allocated = allocations.load();
    const double start = CpuMicros();
    StepLevel(level);
    const double micros = (CpuMicros() - start) / kFrames;
    allocationsPerFrame = static_cast<double>(allocations.load() - allocated) / kFrames;
    endX = level.player->transform().position().x;
    return micros;
}

[[gnu::noinline]] void StepBareDriven(b2World& world, std::vector<b2Body*>& bodies, const Script& script) {
    for (int i = 0; i < kFrames; ++i) {
        const Script::Step& step = script.steps[static_cast<std::size_t>(i)];
        for (int gone : step.removed) {
            world.DestroyBody(bodies[static_cast<std::size_t>(gone)]);
            bodies[static_cast<std::size_t>(gone)] = nullptr;
        }
        for (const Script::Motion& m : step.motions) {
            b2Body* b = bodies[static_cast<std::size_t>(m.collider)];
            b->SetLinearVelocity(m.velocity);
            b->SetAngularVelocity(m.angularVelocity);
        }
        world.Step(kStep, 8, 3);
    }
}

[[gnu::noinline]] void StepBareResting(b2World& world, const std::vector<b2Body*>& bobbers) {
    for (int i = 0; i < kFrames; ++i) {
        if (i % kTurnEvery == 0) {
            for (b2Body* b : bobbers)
                b->SetLinearVelocity({0.0f, (i / kTurnEvery) % 2 == 0 ? kBobSpeed : -kBobSpeed});
        }
        world.Step(kStep, 8, 3);
    }
}

// One Box2D body per collider of the authored scene, with the same shapes, types and settings; driven
// by the script when one is given, else with only the blocks turning. `avatarX` is where the avatar's
// body ended.
double RunBare(const Script* script, float& avatarX) {
    Level level;
    level.engine.Step();
    b2World world(b2Vec2(0.0f, -9.81f));
    std::vector<b2Body*> bobbers;
    std::vector<b2Body*> bodies;
    std::size_t avatar = 0;
    // The level's layer matrix as Box2D's own filter: one category bit per layer the scene uses.
    const paso::PhysicsLayers& layers = level.engine.GetSystem<paso::PhysicsWorld>()->layers();
    const std::vector<paso::Collider2D*> colliders = CollidersInWorld(level);
    std::vector<int> used;
    for (const paso::Collider2D* c : colliders) {
        if (std::find(used.begin(), used.end(), c->gameObject().layer()) == used.end())
            used.push_back(c->gameObject().layer());
    }
    auto category = [&](int layer) {
        return static_cast<uint16>(1u << (std::find(used.begin(), used.end(), layer) - used.begin()));
    };
    for (paso::Collider2D* c : colliders) {
        const paso::Rigidbody2D* rb = c->attachedRigidbody();
        b2BodyDef def;
        const paso::Vector3 p = c->transform().position();
        def.position.Set(p.x, p.y);
        if (rb) {
            def.type = rb->bodyType() == paso::RigidbodyType2D::Kinematic ? b2_kinematicBody : b2_dynamicBody;
            def.gravityScale = rb->gravityScale();
            def.fixedRotation = rb->freezeRotation();
        }
        b2Body* body = world.CreateBody(&def);
        std::vector<paso::ColliderShape> shapes;
        c->AppendShapes(c->transform().lossyScale().xy(), shapes);
        for (const paso::ColliderShape& s : shapes) {
            b2FixtureDef fd;
            fd.isSensor = c->isTrigger();
            const int layer = c->gameObject().layer();
            fd.filter.categoryBits = category(layer);
            fd.filter.maskBits = 0;
            for (int other : used) {
                if (layers.Collide(layer, other)) fd.filter.maskBits |= category(other);
            }
            fd.friction = c->friction();
            fd.density = 1.0f;
            b2CircleShape circle;
            b2PolygonShape polygon;
            if (s.kind == paso::ColliderShape::Kind::Circle) {
                circle.m_p.Set(s.center.x, s.center.y);
                circle.m_radius = s.radius;
                fd.shape = &circle;
            } else {
                std::vector<b2Vec2> points;
                for (paso::Vector2 q : s.points) points.emplace_back(q.x, q.y);
                polygon.Set(points.data(), static_cast<int32>(points.size()));
                fd.shape = &polygon;
            }
            body->CreateFixture(&fd);
        }
        if (rb && rb->bodyType() == paso::RigidbodyType2D::Kinematic) bobbers.push_back(body);
        if (rb && &rb->gameObject() == &level.player->gameObject()) avatar = bodies.size();
        bodies.push_back(body);
    }
    const double start = CpuMicros();
    if (script) {
        StepBareDriven(world, bodies, *script);
    } else {
        StepBareResting(world, bobbers);
    }
    const double micros = (CpuMicros() - start) / kFrames;
    avatarX = bodies[avatar] ? bodies[avatar]->GetPosition().x : 0.0f;
    return micros;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main() {
    // A private data folder for the profile the avatar reads and saves.
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "paso-level-bench";
    std::filesystem::create_directories(folder);
    paso::Files::SetDataFolder(folder);
    const Script script = Record();
    std::vector<double> engine, driven, resting;
    float endX = 0.0f, drivenX = 0.0f, restingX = 0.0f;
    double allocationsPerFrame = 0.0;
    for (int run = 0; run < kRuns; ++run) {
        engine.push_back(RunEngine(endX, allocationsPerFrame));
        driven.push_back(RunBare(&script, drivenX));
        resting.push_back(RunBare(nullptr, restingX));
    }
    const double e = Median(engine), d = Median(driven), r = Median(resting);
    std::printf(
        "level frame (logic + physics): %.1f us\n"
        "bare Box2D, same bodies driven as in the level: %.1f us (ratio %.2f)\n"
        "bare Box2D, same bodies left to rest: %.1f us (ratio %.2f)\n"
        "avatar ended at x = %.1f in the level (%.1f recorded), %.1f in the driven bare run (the second "
        "gap is at 76, the chest at 100)\n"
        "allocations per level frame: %.2f\n",
        e, d, e / d, r, e / r, endX, script.endX, drivenX, allocationsPerFrame);
    std::filesystem::remove_all(folder);
    return 0;
}
