#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "platform/Template.h"

namespace paso {
class Button;
class GameObject;
class Image;
class InputField;
class RectTransform;
class Text;
}  // namespace paso

namespace paso::game {

class AccountSessionHandler;
class PlayerDataController;
class PlayerRanks;

// The parent's area: the last 30 days (steps and sleep as the backend has them, the experience,
// energy and rank they gave as the game recorded them), the rules of the conversion in words, the
// export of the account's data and the deletion of the account.
class ParentsAreaBehaviour : public paso::Component {
public:
    static constexpr int kDays = 30;
    static constexpr const char* kStartScreen = "StartScreen";

    // One row per day, newest first; the template's texts are named "Date", "Steps", "Sleep", "Exp",
    // "Energy" and "Rank".
    paso::Template rowTemplate;
    paso::Ref<paso::RectTransform> rowsContent;
    float rowHeight = 86.0f;
    // One bar per day, oldest first, grown from the bottom of the chart.
    std::vector<paso::Ref<paso::Image>> bars;
    float chartHeight = 300.0f;
    paso::Ref<paso::Text> chartCaption;
    paso::Ref<paso::Text> explanation;
    paso::Ref<paso::Text> status;
    paso::Ref<paso::Button> exportButton;
    paso::Ref<paso::Button> deleteButton;
    paso::Ref<paso::GameObject> confirmPanel;
    paso::Ref<paso::Button> confirmYes;
    paso::Ref<paso::Button> confirmNo;
    paso::Ref<paso::GameObject> passwordPanel;
    paso::Ref<paso::InputField> passwordField;
    paso::Ref<paso::Button> deleteForever;
    paso::Ref<paso::Button> cancelDelete;
    paso::Ref<paso::Text> passwordWarning;

    struct DayRow {
        std::string day;          // YYYY-MM-DD
        std::int64_t steps = -1;  // -1: nothing known
        double sleepRating = -1.0;
        bool progressKnown = false;
        double exp = 0.0;
        double energy = 0.0;
        std::string rank;
    };
    // Newest first, today at 0.
    const std::vector<DayRow>& Rows() const { return rows_; }

    void Export();
    void AskToDelete();
    void ConfirmDelete();
    void DeleteAccount();

    // A number as Spanish writes it: a dot between thousands.
    static std::string Thousands(std::int64_t value);

    std::string Inspect() const override;

protected:
    void Start() override;

private:
    paso::Routine FetchDays();
    paso::Routine SendExport();
    paso::Routine SendDelete(std::string password);
    void BuildRows(const std::map<std::string, std::pair<std::int64_t, double>>& backendDays);
    void ShowRows();
    void Bind(paso::Ref<paso::Button>& button, void (ParentsAreaBehaviour::*action)());

    paso::Ref<PlayerDataController> profile_;
    paso::Ref<PlayerRanks> ranks_;
    paso::Ref<AccountSessionHandler> session_;
    std::vector<DayRow> rows_;
    std::vector<paso::Ref<paso::GameObject>> rowObjects_;
    bool busy_ = false;
    std::string exportedFile_;
};

}  // namespace paso::game
