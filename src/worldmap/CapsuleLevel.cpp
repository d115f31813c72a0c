/*
 * Shows one level of the world map and reacts to taps on it. Start finds the references left unset
 * and draws the random tilt and size, then ApplyType derives picture, marks, tilt, scale and tap
 * permission from the capsule's state. Later changes come in through SetCapsuleType, which runs
 * ApplyType again. A coroutine builds the tap area from the picture's size, and a tap writes the
 * avatar's position to the profile.
 */
#include "worldmap/CapsuleLevel.h"

#include "platform/Engine.h"
#include "platform/Json.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Wait.h"
#include "platform/ui/Renderer.h"

namespace paso::game {

namespace {

// Without a renderer (a test) the picture's size is not known: a capsule-sized square.
constexpr float kFallbackSize = 1.2f;

}  // namespace

void CapsuleLevel::Start() {
    if (!playerData) playerData = engine().FindObjectOfType<PlayerDataController>(true);
    if (!maincanvas) maincanvas = engine().FindObjectOfType<MainCanvasController>(true);
    if (!spriteRenderer) spriteRenderer = GetComponent<SpriteRenderer>();
    if (!polygonCollider) polygonCollider = GetComponent<PolygonCollider2D>();
    if (!mapButton) mapButton = GetComponent<MapButton>();
    // Drawn once and kept, so applying the locked state again does not give a new tilt. ApplyType
    // reads both values, so they must be set before it runs.
    randomRotation = Random::Range(rangeRotation.x, rangeRotation.y);
    randomScale = Random::Range(rangeScale.x, rangeScale.y);
    started_ = true;
    ApplyType();
    if (MapButton* button = mapButton.Get()) {
        button->titleText =
            "<color=#FFFFFF><uppercase>nivel " + std::to_string(levelNumber) + "</uppercase></color>";
        button->descriptionText = "<uppercase>Estas listo para combatir a los secuaces de " + bossName +
                                  "<size=100%></font></uppercase>";
    }
    StartRoutine(RefreshTapArea());
    // ApplyType has weighed the energy for a known state; for an unknown one it returns before
    // touching canTap, and this line still bars the tap.
    if (!EnoughEnergy() && mapButton) mapButton->canTap = false;
}

void CapsuleLevel::OnDestroy() {
    if (levelText) engine().Destroy(levelText->gameObject());
}

void CapsuleLevel::SetCapsuleType(CapsuleType type) {
    capsuleType = type;
    // Before Start the state is just stored: the random values and references that ApplyType uses
    // may not be ready, and Start applies it.
    if (started_) ApplyType();
}

// The bubble's title is composed in Start from levelNumber, so a later call changes the label and
// the id but not that title.
void CapsuleLevel::SetLevelNum(int number) {
    levelNumber = number;
    if (levelText) levelText->text = std::to_string(number);
    capsuleId = number - 1;
}

void CapsuleLevel::ApplyType() {
    const Sprite* sprite = nullptr;
    bool numberShown = false, tappable = false;
    float rotation = 0.0f, scale = 1.0f;
    switch (capsuleType) {
        case CapsuleType::Current:
            sprite = &currentSprite;
            numberShown = true;
            tappable = true;
            break;
        case CapsuleType::Completed:
            sprite = &completedSprite;
            break;
        case CapsuleType::Locked:
            sprite = &lockedSprite;
            rotation = randomRotation;
            scale = randomScale;
            break;
        case CapsuleType::Boss:
            sprite = &bossSprite;
            scale = kBossScale;
            break;
        // An unknown state returns early and leaves the previous look untouched, so sprite is not
        // null past the switch.
        default:
            Log::Error("CapsuleType not found");
            return;
    }
    if (spriteRenderer) spriteRenderer->sprite = *sprite;
    if (levelText) levelText->gameObject().SetActive(numberShown);
    if (lockIcon) lockIcon->SetActive(capsuleType == CapsuleType::Locked || capsuleType == CapsuleType::Boss);
    if (checkIcon) checkIcon->SetActive(capsuleType == CapsuleType::Completed);
    if (currentMark) currentMark->SetActive(capsuleType == CapsuleType::Current);
    if (mapButton) mapButton->canTap = tappable && EnoughEnergy();
    transform().SetRotation(rotation);
    transform().SetLocalScale({scale, scale, scale});
}

bool CapsuleLevel::EnoughEnergy() const {
    // Having exactly the needed energy is enough, and without a profile nothing is held back.
    return !playerData || playerData->GetAvatarCurrentEnergy() >= static_cast<float>(energyNeed);
}

Routine CapsuleLevel::RefreshTapArea() {
    if (polygonCollider) engine().Destroy(*polygonCollider);
    co_await NextFrame{};
    Vector2 size{kFallbackSize, kFallbackSize};
    Vector2 pivot{0.5f, 0.5f};
    if (spriteRenderer) {
        const Sprite& sprite = spriteRenderer->sprite;
        pivot = sprite.pivot;
        if (auto* renderer = engine().GetSystem<Renderer>()) {
            if (auto natural = renderer->NaturalSize(sprite))
                size = {natural->x / sprite.pixelsPerUnit, natural->y / sprite.pixelsPerUnit};
        }
    }
    // Local corners with the pivot at the origin: 256 by 128 pixels at 100 per unit and a centred
    // pivot give 2.56 by 1.28, so x runs from -1.28 to 1.28 and y from -0.64 to 0.64.
    const float left = -pivot.x * size.x, bottom = -pivot.y * size.y;
    auto& area = gameObject().AddComponent<PolygonCollider2D>();
    area.SetIsTrigger(true);
    area.SetPoints(
        {{left, bottom}, {left + size.x, bottom}, {left + size.x, bottom + size.y}, {left, bottom + size.y}});
    polygonCollider = area;
}

void CapsuleLevel::OnPointerClick(const PointerEventData&) {
    if (!playerData) return;
    // The position becomes the current level whichever capsule was tapped. LevelEditor celebrates
    // when the position is behind the level, so after this it has nothing to celebrate until the
    // level rises again.
    playerData->UpdateMapPlayerCurrentPos(playerData->GetMapCurrentLevel());
    playerData->SavePlayerData();
    if (!EnoughEnergy() && maincanvas) maincanvas->ActiveLowEnergyWindow();
}

std::string CapsuleLevel::Inspect() const {
    JsonWriter writer;
    writer.BeginObject();
    writer.Key("bossName");
    writer.String(bossName);
    writer.Key("energyNeed");
    writer.Int(energyNeed);
    writer.Key("capsuleId");
    writer.Int(capsuleId);
    writer.Key("capsuleType");
    writer.Int(static_cast<std::int32_t>(capsuleType));
    writer.Key("levelNumber");
    writer.Int(levelNumber);
    writer.Key("randomRotation");
    writer.Float(randomRotation);
    writer.Key("randomScale");
    writer.Float(randomScale);
    writer.Key("sprite");
    writer.String(spriteRenderer ? spriteRenderer->sprite.path : "");
    writer.Key("canTap");
    writer.Bool(mapButton && mapButton->canTap);
    writer.EndObject();
    return writer.Take();
}

}  // namespace paso::game
