/*
 * Loads the home screen directly through the engine on a tap; hold and release set the image to
 * black and back to white, and do nothing without an image.
 */
#include "shell/TittleScreenBehaviour.h"

#include "platform/Engine.h"
#include "platform/ui/Image.h"
#include "shell/ScenesController.h"

namespace paso::game {

void TittleScreenBehaviour::OnTap() { engine().LoadScene(ScenesController::kHomeScreen); }

void TittleScreenBehaviour::OnHold() {
    if (auto* image = GetComponent<paso::Image>()) image->color = paso::Color::Black();
}

void TittleScreenBehaviour::OnRelease() {
    if (auto* image = GetComponent<paso::Image>()) image->color = paso::Color::White();
}

}  // namespace paso::game
