/*
 * Reports a panel's two buttons by object path, or null where a reference is empty, and moves one
 * counter shared by the panels on both showing and hiding, so a reader can compare two values to
 * notice a change.
 */
#include "platform/ui/Panel.h"

#include <utility>

#include "platform/GameObject.h"
#include "platform/JsonWriter.h"
#include "platform/ui/Button.h"

namespace paso {

std::string Panel::Inspect() const {
    JsonWriter w;
    w.BeginObject();
    for (const auto& [key, button] :
         {std::pair{"mainButton", &mainButton}, std::pair{"cancelButton", &cancelButton}}) {
        w.Key(key);
        if (*button) {
            w.String((*button)->gameObject().Path());
        } else {
            w.Null();
        }
    }
    w.EndObject();
    return w.Take();
}

void Panel::OnEnable() { shownVersion_.fetch_add(1, std::memory_order_relaxed); }

void Panel::OnDisable() { shownVersion_.fetch_add(1, std::memory_order_relaxed); }

}  // namespace paso
