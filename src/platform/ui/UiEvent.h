#pragma once

#include <functional>
#include <vector>

namespace paso {

// A list of actions a control runs in the order they were added (a button's click, a slider's
// change). Screens clear the list and add their own actions; an action may change the list while
// it runs, which takes effect from the next invocation.
template <class... Args>
class UiEvent {
public:
    using Action = std::function<void(Args...)>;

    void AddListener(Action action) { actions_.push_back(std::move(action)); }
    void RemoveAllListeners() { actions_.clear(); }
    std::size_t listenerCount() const { return actions_.size(); }

    void Invoke(Args... args) {
        // A copy: the running actions may clear or extend the list.
        const std::vector<Action> running = actions_;
        for (const Action& action : running) {
            if (action) action(args...);
        }
    }

private:
    std::vector<Action> actions_;
};

}  // namespace paso
