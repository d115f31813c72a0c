#include "profile/PersistencyBehaviour.h"

#include "platform/Engine.h"

namespace paso::game {

void PersistencyBehaviour::Awake() {
    // A holder marked for removal no longer counts, so of several holders arriving together one stays.
    if (engine().FindGameObjectsWithTag(kTag).size() > 1) engine().Destroy(gameObject());
    engine().DontDestroyOnLoad(gameObject());
}

void PersistencyBehaviour::Start() {
    for (const paso::Ref<paso::GameObject>& element : PersistencyElemetns) {
        if (element) element->SetActive(true);
    }
}

}  // namespace paso::game
