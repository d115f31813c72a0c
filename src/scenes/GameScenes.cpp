#include "scenes/GameScenes.h"

#include "platform/Engine.h"
#include "scenes/DemoCounter.h"

namespace {

void BuildDemo(paso::Engine& engine) { engine.CreateObject("Counter").AddComponent<DemoCounter>(); }

}  // namespace

void RegisterGameScenes(paso::Engine& engine) { engine.RegisterScene("Demo", BuildDemo); }

std::string FirstSceneName() { return "Demo"; }
