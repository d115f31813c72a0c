#pragma once

#include <functional>
#include <string>

namespace paso {

class GameObject;

// An object template (a prefab): fills in a freshly created root object with its components and
// children. The engine activates the whole result only after the template has run.
struct Template {
    std::string name;
    std::function<void(GameObject& root)> build;

    explicit operator bool() const { return static_cast<bool>(build); }
};

}  // namespace paso
