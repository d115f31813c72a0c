#pragma once

#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"

namespace paso::game {

// The holder of the shared objects that live across scene changes. Every scene carries one, tagged
// "Persistency"; the first one to exist survives and the holders of later scenes remove themselves.
class PersistencyBehaviour : public paso::Component {
public:
    static constexpr const char* kTag = "Persistency";

    // Switched on in this order when the holder first becomes active.
    // "Elemetns": spelled so on purpose (docs/architecture.md, glossary).
    std::vector<paso::Ref<paso::GameObject>> PersistencyElemetns;

protected:
    void Awake() override;
    void Start() override;
};

}  // namespace paso::game
