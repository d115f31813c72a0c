#pragma once

namespace paso {
class Engine;
}

namespace paso::game {

// The parent's area ("ParentsScreen"), reached through the grown-up check of the settings pop-up: the
// last 30 days and what they gave, the rules in words, the data export and the account's deletion.
class ParentsScreen {
public:
    static constexpr const char* kSceneName = "ParentsScreen";
    static void Build(paso::Engine& engine);
};

}  // namespace paso::game
