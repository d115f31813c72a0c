#include "shell/DontDestroyOnLoad.h"

#include "platform/Engine.h"

namespace paso::game {

void DontDestroyOnLoad::Awake() {
    engine().DontDestroyOnLoad(gameObject());
    if (engine().FindObjectsOfType<DontDestroyOnLoad>().size() >= 2) {
        engine().Destroy(gameObject());
        // Switching on the scripts of a holder on its way out would put a second copy of each shared
        // component in the scene for the rest of the frame.
        return;
    }
    for (const paso::Ref<paso::GameObject>& object : scripts) {
        if (object) object->SetActive(true);
    }
}

}  // namespace paso::game
