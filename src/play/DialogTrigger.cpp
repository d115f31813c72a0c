/*
 * Activates the dialog's object when a Player first enters; other bodies passing through do not
 * use up the one showing.
 */
#include "play/DialogTrigger.h"

#include "platform/GameObject.h"
#include "platform/physics/Collider2D.h"
#include "play/DialogPanel.h"
#include "play/Player.h"

namespace paso::game {

void DialogTrigger::OnTriggerEnter2D(Collider2D& other) {
    if (shown_ || !dialog || !other.gameObject().GetComponentInParent<Player>()) return;
    shown_ = true;
    dialog->gameObject().SetActive(true);
}

}  // namespace paso::game
