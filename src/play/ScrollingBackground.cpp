/*
 * Keeps a row of tiles under the camera by treating the child list as a ring: leftIndex and
 * rightIndex name the current ends, and moving a tile changes those indices, not the vector. Start
 * must fill the ring and the tracker origin before Update uses them. Each Update drifts the whole
 * row first, then compares the camera with the ends.
 */
#include "play/ScrollingBackground.h"

#include <string>

#include "platform/Engine.h"
#include "platform/ui/Camera.h"

namespace paso::game {

void ScrollingBackground::Start() {
    if (Camera* camera = Camera::Main(engine())) camTransform = camera->gameObject();
    if (!moveTracker) moveTracker = camTransform;
    if (moveTracker) trackerOrigin = moveTracker->transform().position().x;
    patterns.clear();
    for (Transform* child : transform().children()) patterns.emplace_back(child->gameObject());
    leftIndex = 0;
    rightIndex = static_cast<int>(patterns.size()) - 1;
}

void ScrollingBackground::Update() {
    if (!moveTracker || !camTransform || patterns.empty()) return;
    const float trackerX = moveTracker->transform().position().x;
    // Only the tracker's movement since the last frame counts: at parallaxSpeed 0.5, a step of 2
    // moves the row by 1.
    transform().Translate({(trackerX - trackerOrigin) * parallaxSpeed, 0.0f, 0.0f});
    trackerOrigin = trackerX;
    const float cameraX = camTransform->transform().position().x;
    const auto end = [this](int index) -> GameObject* {
        return patterns[static_cast<std::size_t>(index)].Get();
    };
    if (!end(leftIndex) || !end(rightIndex)) return;
    if (cameraX < end(leftIndex)->transform().position().x) ScrollLeft();
    // The ends as they are after a move to the left, not the tile that just moved.
    if (cameraX > end(rightIndex)->transform().position().x - viewZone) ScrollRight();
}

void ScrollingBackground::ScrollLeft() {
    GameObject& right = *patterns[static_cast<std::size_t>(rightIndex)];
    const Vector3 leftmost = patterns[static_cast<std::size_t>(leftIndex)]->transform().position();
    right.transform().SetPosition({leftmost.x - backgroundSize, right.transform().position().y, 0.0f});
    // With three tiles and ends 0 and 2, tile 2 moves left and the ends become 2 and 1.
    leftIndex = rightIndex;
    rightIndex = rightIndex - 1 < 0 ? static_cast<int>(patterns.size()) - 1 : rightIndex - 1;
}

void ScrollingBackground::ScrollRight() {
    GameObject& left = *patterns[static_cast<std::size_t>(leftIndex)];
    const Vector3 rightmost = patterns[static_cast<std::size_t>(rightIndex)]->transform().position();
    left.transform().SetPosition({rightmost.x + backgroundSize, left.transform().position().y, 0.0f});
    rightIndex = leftIndex;
    leftIndex = leftIndex + 1 >= static_cast<int>(patterns.size()) ? 0 : leftIndex + 1;
}

std::string ScrollingBackground::Inspect() const {
    return "{\"backgroundSize\":" + std::to_string(backgroundSize) +
           ",\"parallaxSpeed\":" + std::to_string(parallaxSpeed) +
           ",\"leftIndex\":" + std::to_string(leftIndex) + ",\"rightIndex\":" + std::to_string(rightIndex) +
           "}";
}

}  // namespace paso::game
