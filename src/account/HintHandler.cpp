#include "account/HintHandler.h"

#include "platform/ui/Image.h"

namespace paso::game {

void HintHandler::RefreshStatus(bool isCorrect) {
    if (status) {
        status->gameObject().SetActive(true);
        status->sprite = isCorrect ? correct : wrong;
    }
    if (message) message->SetActive(!isCorrect);
}

}  // namespace paso::game
