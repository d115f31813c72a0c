#pragma once

namespace paso {

class Engine;

// A scene of boxes and balls dropping onto a platform: a quick look that physics runs.
// Adds the physics world to the engine when it has none.
void BuildPhysicsDemo(Engine& engine);

}  // namespace paso
