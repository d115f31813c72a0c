/*
 * Fetches the coupon list and lays it out as cards when the museum panel opens. Update watches the
 * panel and either shows the cards it already has or starts Fetch, which reads the reply, drops
 * claimed coupons, splits the rest by step total and calls CreateCards. The active flag and
 * fetching_ tie these together: the panel may close while the request is under way, and a second
 * request must not start meanwhile. Cards are hidden and shown again, not rebuilt, once the list
 * holds some.
 */
#include "museum/RewardsDisplayHandler.h"

#include <algorithm>

#include "account/AccountSessionHandler.h"
#include "museum/AvailableRewardHandler.h"
#include "museum/MuseumPanelsHandler.h"
#include "museum/OwnedRewardHandler.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Json.h"
#include "platform/JsonWriter.h"
#include "platform/Log.h"
#include "platform/http/HttpClient.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "profile/PlayerDataController.h"

#ifndef PASO_COUPON_ADDRESS
#error "PASO_COUPON_ADDRESS (the coupon service's address) comes from the build"
#endif

namespace paso::game {

namespace {

std::string& OverriddenAddress() {
    // A function-local static is built on first use, so the override can be set at any point of
    // start-up.
    static std::string address;
    return address;
}

}  // namespace

// The view may point into the override string, so a later override can leave it dangling; copy it
// to keep it, as Fetch does.
std::string_view RewardsDisplayHandler::CouponAddress() {
    const std::string& address = OverriddenAddress();
    return address.empty() ? std::string_view(PASO_COUPON_ADDRESS) : std::string_view(address);
}

void RewardsDisplayHandler::OverrideCouponAddress(std::string address) {
    OverriddenAddress() = std::move(address);
}

void RewardsDisplayHandler::Awake() {
    if (!playerDataController) playerDataController = engine().FindObjectOfType<PlayerDataController>(true);
    if (!session) session = engine().FindObjectOfType<AccountSessionHandler>(true);
    if (!panel) panel = GetComponent<MuseumPanelsHandler>();
}

void RewardsDisplayHandler::Update() {
    if (!panel) return;
    const bool shown = panel->IsActive();
    // Acts on the change from closed to open, or back, not on every frame.
    if (shown && !active) {
        active = true;
        if (!rewardsList.empty()) {
            for (auto& card : rewardsList) {
                if (card) card->SetActive(true);
            }
        } else if (!fetching_) {
            // Reached while there are no cards, so an opening after a failed fetch, or after one
            // that gave no cards, asks again.
            StartRoutine(Fetch());
        }
    } else if (!shown && active) {
        active = false;
        for (auto& card : rewardsList) {
            if (card) card->SetActive(false);
        }
    }
}

bool RewardsDisplayHandler::ComperWithClaimeds(const std::string& id) {
    PlayerDataController* profile = playerDataController.Get();
    // Without a profile no coupon counts as claimed, and Fetch takes the step total as 0.
    if (!profile) return false;
    const auto& claimed = profile->GetRewards();
    return std::find(claimed.begin(), claimed.end(), id) != claimed.end();
}

void RewardsDisplayHandler::ShowStatus(const char* text) {
    if (paso::Text* label = statusLabel.Get()) {
        label->text = text;
        // An empty text hides the label. The pointer is read here, so it must not be null.
        label->gameObject().SetActive(*text != '\0');
    }
}

paso::Routine RewardsDisplayHandler::Fetch() {
    fetching_ = true;
    ShowStatus("Buscando cupones…");
    paso::HttpRequest request{paso::HttpMethod::Get, std::string(CouponAddress()), {}, "", ""};
    request.Header("auth", session ? session->GetToken()["auth"] : std::string());
    request.contentType = "application/json";
    request.body = R"({"page":1,"perPage":500})";
    const paso::HttpReply answer = co_await paso::HttpClient::Send(engine(), std::move(request));
    // Cleared before the reply is judged, so every way out below leaves the next opening free to
    // fetch.
    fetching_ = false;
    if (!answer.Succeeded()) {
        paso::Log::Error(answer.error);
        ShowStatus("No se pudieron traer los cupones. Prueba otra vez más tarde.");
        co_return;
    }
    paso::Log::Info("Form upload complete!");
    paso::Log::Info(answer.body);
    // Read into a local first, so a reply that cannot be parsed leaves the last good one in place.
    RewardsReply read;
    if (!paso::Json::Read(answer.body, read).ok) {
        paso::Log::Error("the coupon list could not be read");
        ShowStatus("No se pudieron traer los cupones. Prueba otra vez más tarde.");
        co_return;
    }
    reply = std::move(read);
    ownedRewards.clear();
    availableRewards.clear();
    const std::int64_t steps = playerDataController ? playerDataController->GetMedalConditionSteps() : 0;
    for (const Reward& reward : reply.rewards) {
        if (ComperWithClaimeds(reward._id)) continue;
        // Reaching the total exactly is enough: at 5000 steps a 5000-step coupon is owned and a
        // 5001-step one is still ahead.
        if (steps < reward.totalSteps)
            availableRewards.push_back(reward);
        else
            ownedRewards.push_back(reward);
    }
    CreateCards();
    ShowStatus(rewardsList.empty() ? "Todavía no hay cupones.\n¡Sigue caminando!" : "");
}

// Builds the owned column, then the grid below it, and sizes the container to fit. It expects
// rewardsList to be empty, which holds because Update starts a fetch only then.
void RewardsDisplayHandler::CreateCards() {
    RectTransform* list = container.Get();
    if (!list) return;
    for (std::size_t i = 0; i < ownedRewards.size() && ownedTemplate; ++i) {
        GameObject& card = engine().Instantiate(ownedTemplate, list->transform());
        if (auto* owned = card.GetComponent<OwnedRewardHandler>()) owned->SetData(ownedRewards[i]);
        if (auto* rect = card.GetComponent<RectTransform>()) {
            const Vector2 at = rect->anchoredPosition();
            // Cards stand 1.1 heights apart: at height 100 the third one sits 220 below the
            // template's position.
            rect->SetAnchoredPosition({0.0f, at.y - 1.1f * rect->size().y * static_cast<float>(i)});
        }
        rewardsList.emplace_back(card);
    }
    float offset = 0.0f;
    if (!rewardsList.empty()) {
        if (auto* first = rewardsList.front()->GetComponent<RectTransform>()) {
            // Only owned cards are in the list so far, so its size is their number: three cards of
            // height 100 start the grid at 330.
            offset = 1.1f * first->size().y * static_cast<float>(rewardsList.size());
        }
    }
    float lastHeight = 0.0f;
    for (std::size_t i = 0; i < availableRewards.size() && availableTemplate; ++i) {
        const int column = static_cast<int>(i) % listColumns;
        GameObject& card = engine().Instantiate(availableTemplate, list->transform());
        if (auto* available = card.GetComponent<AvailableRewardHandler>())
            available->SetData(availableRewards[i]);
        if (auto* rect = card.GetComponent<RectTransform>()) {
            const Vector2 at = rect->anchoredPosition();
            // The column step is a third of 1.05 times the container's width: at width 600 the
            // columns start 0, 210 and 420 from the template's x.
            rect->SetAnchoredPosition(
                {at.x + static_cast<float>(column) * (list->size().x * 1.05f / listColumns), at.y - offset});
            lastHeight = rect->size().y;
            // The offset moves down only after a row's last column, so the cards of one row share
            // a height.
            if (column == listColumns - 1) offset += 1.1f * lastHeight;
        }
        rewardsList.emplace_back(card);
    }
    // Adds the row left unfinished. With an offset of 330 and five cards of height 100, the full
    // row makes it 440 and the two cards left over make it 550; six cards reach 550 in the loop
    // alone.
    if (availableRewards.size() % listColumns != 0) offset += 1.1f * lastHeight;
    list->SetSizeDelta({list->sizeDelta().x, offset});
    // Cards made while the panel closed again wait hidden for its next opening.
    if (!active) {
        for (auto& card : rewardsList) {
            if (card) card->SetActive(false);
        }
    }
}

std::string RewardsDisplayHandler::Inspect() const {
    paso::JsonWriter w;
    w.BeginObject();
    w.Key("owned");
    w.BeginArray();
    for (const auto& r : ownedRewards) w.String(r._id);
    w.EndArray();
    w.Key("available");
    w.BeginArray();
    for (const auto& r : availableRewards) w.String(r._id);
    w.EndArray();
    w.Key("cards");
    w.Int(static_cast<std::int64_t>(rewardsList.size()));
    w.Key("containerHeight");
    // This is the total offset CreateCards set, or 0 when there is no container.
    w.Double(container ? container->sizeDelta().y : 0.0);
    w.Key("fetching");
    w.Bool(fetching_);
    w.EndObject();
    return w.Take();
}

}  // namespace paso::game
