/*
 * Puts the listed objects at one of two heights, toPosY on press and originalPosY on click.
 */
#include "shell/RepositionButtonObject.h"

namespace paso::game {

void RepositionButtonObject::OnPointerDown(const paso::PointerEventData&) { PlaceAt(toPosY); }

void RepositionButtonObject::OnClick() { PlaceAt(originalPosY); }

void RepositionButtonObject::PlaceAt(float y) {
    for (const paso::Ref<paso::GameObject>& object : objectToReposition) {
        // Local x and z become 0, whatever they were.
        if (object) object->transform().SetLocalPosition({0.0f, y, 0.0f});
    }
}

}  // namespace paso::game
