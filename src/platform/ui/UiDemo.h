#pragma once

namespace paso {

class Engine;

// A small scene that shows what the layer draws: world sprites under a camera, a title label,
// a rich-text label, a bar image filled to one half and a button that changes the status text.
void BuildUiDemo(Engine& engine);

}  // namespace paso
