#pragma once

#include <cmath>
#include <limits>
#include <vector>

#include "platform/Engine.h"
#include "platform/physics/Rigidbody2D.h"
#include "play/Enemy.h"
#include "play/Player.h"
#include "play/TiledMap.h"

namespace paso::game::test {

// A small bot that plays level sections the way a child who knows them would: it reads the sections'
// maps to see what comes, jumps before gaps and steps (twice for high steps and long gaps), off walls
// it slides on, and strikes the enemies ahead. It knows nothing of a section's content beyond its map.
class SectionBot {
public:
    struct Placed {
        const TiledMap* map;
        float offset;
    };

    explicit SectionBot(std::vector<Placed> sections) : sections_(std::move(sections)) {}

    // Called once a frame before the frame runs.
    void Act(Engine& engine, Player& player) {
        const Vector3 p = player.transform().position();
        const float feet = p.y - kHalfHeight;
        const float vy = player.rbd2D ? player.rbd2D->velocity().y : 0.0f;
        const bool walled = player.isWalled && !player.isGrounded;
        if (walled && !wasWalled_) player.Jump();
        wasWalled_ = walled;
        if (player.isGrounded) {
            doubleJump_ = false;
            Plan(player, p.x, feet);
        } else if (doubleJump_ && vy < 1.0f) {
            player.Jump();
            doubleJump_ = false;
        } else if (vy < -2.0f && player.canAirJump && !walled && FloorAt(p.x + 1.0f, feet) == kNone) {
            // Falling short over a gap: the air jump saves the run.
            player.Jump();
        }
        cooldown_ -= engine.time().deltaTime();
        if (cooldown_ > 0.0f) return;
        for (Enemy* e : engine.FindObjectsOfType<Enemy>()) {
            const Vector3 at = e->transform().position();
            if (!e->isDead && at.x > p.x - 0.3f && at.x - p.x < 2.4f && std::fabs(at.y - p.y) < 2.0f) {
                player.Attack();
                cooldown_ = 0.4f;
                break;
            }
        }
    }

private:
    static constexpr float kNone = -std::numeric_limits<float>::infinity();
    static constexpr float kHalfHeight = 0.85f;

    void Plan(Player& player, float x, float feet) {
        for (float d = 0.4f; d <= 6.0f; d += 0.2f) {
            const float at = x + d;
            if (Blocked(at, feet)) {
                const float rise = FaceTop(at, feet) - feet;
                // Too high for two jumps: up the wall by wall jumps, from under it.
                if (rise > 5.5f) {
                    if (d <= 2.0f) player.Jump();
                } else if (d <= (rise > 2.5f ? 5.5f : 2.4f)) {
                    player.Jump();
                    doubleJump_ = rise > 2.5f;
                }
                return;
            }
            if (FloorAt(at, feet + 0.3f) == kNone) {
                if (d <= 1.0f) {
                    player.Jump();
                    doubleJump_ = GapWidth(at, feet) > 4.5f;
                }
                return;
            }
        }
    }

    const Placed* At(float x, float& local) const {
        for (const Placed& s : sections_) {
            local = x - s.offset;
            if (local >= 0.0f && local < static_cast<float>(s.map->columns)) return &s;
        }
        return nullptr;
    }
    // The row of world y in a map (rows grow downwards), or -1 above it.
    static int RowOf(const TiledMap& map, float y) {
        return static_cast<int>(std::floor(TiledMap::kBottom + static_cast<float>(map.rows) - y));
    }
    bool Solid(float x, float y) const {
        float local = 0;
        const Placed* s = At(x, local);
        return s && s->map->ground.At(static_cast<int>(local), RowOf(*s->map, y)) != 0;
    }
    bool Blocked(float x, float feet) const {
        for (float y = feet + 0.3f; y <= feet + 1.8f; y += 0.25f) {
            if (Solid(x, y)) return true;
        }
        return false;
    }
    float FaceTop(float x, float feet) const {
        float y = feet + 0.3f;
        while (!Solid(x, y)) y += 0.25f;
        while (Solid(x, y) && y < 20.0f) y += 0.25f;
        return y;
    }
    // The highest ground or platform top at x at or below `from`.
    float FloorAt(float x, float from) const {
        float local = 0;
        const Placed* s = At(x, local);
        if (!s) return kNone;
        const TiledMap& m = *s->map;
        const int column = static_cast<int>(local);
        for (int row = std::max(0, RowOf(m, from)); row < m.rows; ++row) {
            if (m.RowTop(row) > from + 1e-3f) continue;
            if (m.ground.At(column, row) != 0 || m.platforms.At(column, row) != 0) return m.RowTop(row);
        }
        return kNone;
    }
    float GapWidth(float x, float feet) const {
        float w = 0.0f;
        while (w < 12.0f && FloorAt(x + w, feet + 0.3f) == kNone) w += 0.25f;
        return w;
    }

    std::vector<Placed> sections_;
    bool wasWalled_ = false;
    bool doubleJump_ = false;
    float cooldown_ = 0.0f;
};

}  // namespace paso::game::test
