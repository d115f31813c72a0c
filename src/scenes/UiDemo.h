#pragma once

namespace paso {
class Engine;
}  // namespace paso

namespace paso::game {

// A small scene that shows what the engine's user-interface layer draws: world sprites under a
// camera, a title label, a rich-text label, a bar image filled to one half and a button that changes
// the status text. The engine's own tests draw it too.
void BuildUiDemo(paso::Engine& engine);

}  // namespace paso::game
