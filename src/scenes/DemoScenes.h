#pragma once

namespace paso {
class Engine;
}

namespace paso::game {

// The engine's demo scenes: "UiDemo" (labels, a filled bar and a button) and "PhysicsDemo" (boxes
// and balls falling onto a platform), for looking at the layers in a window or a screenshot.
void RegisterDemoScenes(paso::Engine& engine);

}  // namespace paso::game
