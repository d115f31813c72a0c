/*
 * Measures how long the software renderer takes to draw one crowded scene, first with labels that
 * stay the same and then with labels that change before each draw. Both benchmarks build a
 * BusyFrame ahead of the timed loop and then call Render on its engine directly, so building the
 * scene stays out of the timings. The second one reaches the labels through the pointers that
 * BusyFrame gathered while creating them.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/SpriteRenderer.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBuilder.h"

namespace paso {
namespace {

// A busy level frame in the software renderer (what headless runs and screenshots use):
// 500 tinted sprites and 50 labels at 1280×720.
struct BusyFrame {
    Engine engine;
    // Borrowed, like the labels below: the engine was handed the renderer, so the pointer is good
    // only while the engine member lives.
    Renderer* renderer;
    std::vector<Text*> labels;

    explicit BusyFrame(bool rotated) {
        renderer = &engine.AddSystem(std::make_unique<Renderer>(engine, Renderer::Options{true, 1280, 720}));
        GameObject& cam = engine.CreateObject("Main Camera");
        cam.AddComponent<Camera>().orthographicSize = 5.0f;
        const char* art[] = {"art/demo/star.svg", "art/demo/cloud.svg"};
        for (int i = 0; i < 500; ++i) {
            GameObject& o = engine.CreateObject("Sprite " + std::to_string(i));
            // Lays the sprites out in 25 columns and 20 rows: sprite 26 is column 1, row 1, at
            // (-7.8, -4.03).
            o.transform().SetPosition({-8.5f + (i % 25) * 0.7f, -4.5f + (i / 25) * 0.47f});
            // Neighbours differ by 7 degrees, and the angle wraps: sprite 100 gets 700 % 360 =
            // 340.
            if (rotated) o.transform().SetRotation(static_cast<float>(i * 7 % 360));
            o.transform().SetLocalScale({0.5f, 0.5f, 1});
            auto& sr = o.AddComponent<SpriteRenderer>();
            sr.sprite = Sprite{art[i % 2]};
            sr.color = Color{1, 1, 1, 0.9f};
            sr.sortingOrder = i % 3;
        }
        GameObject& canvas = UiBuilder::CreateCanvas(engine);
        for (int i = 0; i < 50; ++i) {
            // Labels fill 5 columns and 10 rows: label 7 is column 2, row 1, at (0, -380).
            labels.push_back(&UiBuilder::CreateLabel(
                canvas.transform(), "Label " + std::to_string(i), "<b>Monedas</b> " + std::to_string(i * 37),
                36, {360, 60}, {-760.0f + (i % 5) * 380, -480.0f + (i / 5) * 100}));
        }
        engine.Step();
    }
};

// Argument 0: upright sprites (scenery, tiles); 1: every sprite rotated (the worst case).
void BM_RenderBusyFrame(benchmark::State& state) {
    BusyFrame frame(state.range(0) != 0);
    for (auto _ : state) frame.renderer->Render(frame.engine);
    state.counters["sprites"] = 500;
    state.counters["labels"] = 50;
}
BENCHMARK(BM_RenderBusyFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The same frame with every label's text changing each frame (counters ticking), which
// re-rasterises all 50 labels.
void BM_RenderBusyFrameChangingLabels(benchmark::State& state) {
    BusyFrame frame(false);
    int tick = 0;
    for (auto _ : state) {
        // The labels start at multiples of 37, so counting from 1 gives them new text in the first
        // frame too.
        ++tick;
        for (Text* t : frame.labels) t->text = "<b>Monedas</b> " + std::to_string(tick);
        frame.renderer->Render(frame.engine);
    }
}
BENCHMARK(BM_RenderBusyFrameChangingLabels)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace paso

BENCHMARK_MAIN();
