#include "account/HintHandler.h"

#include "platform/ui/Image.h"

void HintHandler::RefreshStatus(bool isCorrect) {
    if (status) {
        status->gameObject().SetActive(true);
        status->sprite = isCorrect ? correct : wrong;
    }
    if (message) message->SetActive(!isCorrect);
}
