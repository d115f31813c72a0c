/*
 * Fills a table and a bar chart with the last days, and runs the export and the deletion of the
 * account. Start shows the history stored on the phone at once; FetchDays then asks the backend,
 * and BuildRows makes the rows again from both sources, preferring the backend's steps and sleep.
 * The rows feed both ShowRows and Inspect. Export and deletion share busy_, so neither starts
 * while the other waits for its reply. Deletion first passes a confirmation and a password panel,
 * and ends at the start screen.
 */
#include "account/ParentsAreaBehaviour.h"

#include <algorithm>
#include <cmath>

#include "account/AccountSessionHandler.h"
#include "account/EnvManager.h"
#include "platform/CalendarClock.h"
#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/GameObject.h"
#include "platform/Json.h"
#include "platform/JsonWriter.h"
#include "platform/Log.h"
#include "platform/Transform.h"
#include "platform/http/HttpClient.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "profile/PlayerDataController.h"
#include "profile/PlayerRanks.h"
#include "profile/ProgressHistory.h"
#include "profile/ProgressRules.h"
#include "profile/SceneLoader.h"

namespace paso::game {

namespace {

// Without an EnvManager the path is put after the base address and "v1/", so a request can still
// be addressed.
std::string Address(paso::Engine& engine, const std::string& path) {
    const auto* env = engine.FindObjectOfType<EnvManager>(true);
    return env ? env->Address(path) : EnvManager::BaseAddress().data() + std::string("v1/") + path;
}

// The backend's day list: each record with its date and the night's rating.
struct ListedSleep {
    double sleepRating = 0.0;
    PASO_JSON_FIELDS(sleepRating)
};
struct ListedDay {
    std::int64_t steps = 0;
    ListedSleep sleepData;
    std::string date;
    PASO_JSON_FIELDS(steps, sleepData, date)
};
struct DayList {
    std::vector<ListedDay> data;
    PASO_JSON_FIELDS(data)
};

struct DeleteBody {
    std::string password;
    PASO_JSON_FIELDS(password)
};

// "2026-12-24" as "24/12".
std::string ShortDate(const std::string& day) {
    // Text of any other length is returned as it is, which keeps both substr positions inside the
    // string.
    if (day.size() != 10) return day;
    return day.substr(8, 2) + "/" + day.substr(5, 2);
}

std::string OneDecimal(double value) {
    // Rounding comes before the split, so a carry reaches the whole part: 3.96 becomes 40 tenths
    // and prints "4", while 4.46 becomes 45 tenths and prints "4,5".
    const long tenths = std::lround(value * 10.0);
    std::string text = std::to_string(tenths / 10);
    if (tenths % 10 != 0) text += "," + std::to_string(std::labs(tenths % 10));
    return text;
}

}  // namespace

// Points go in from the right, so the positions still to come do not shift: "1234567" gets one at
// 4 and then one at 1, giving "1.234.567". Stopping at 0 keeps "123456" from starting with a
// point.
std::string ParentsAreaBehaviour::Thousands(std::int64_t value) {
    std::string digits = std::to_string(value < 0 ? -value : value);
    for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3)
        digits.insert(static_cast<std::size_t>(i), ".");
    return value < 0 ? "-" + digits : digits;
}

// Ties a button to a method through a handle, so a press after this object is gone does nothing.
// Old listeners are cleared so that one press runs the action once.
void ParentsAreaBehaviour::Bind(paso::Ref<paso::Button>& button, void (ParentsAreaBehaviour::*action)()) {
    if (!button) return;
    const paso::Ref<ParentsAreaBehaviour> self(this);
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener([self, action] {
        if (self) (self.Get()->*action)();
    });
}

void ParentsAreaBehaviour::Start() {
    profile_ = engine().FindObjectOfType<PlayerDataController>(true);
    ranks_ = engine().FindObjectOfType<PlayerRanks>(true);
    session_ = engine().FindObjectOfType<AccountSessionHandler>(true);
    Bind(exportButton, &ParentsAreaBehaviour::Export);
    Bind(deleteButton, &ParentsAreaBehaviour::AskToDelete);
    Bind(confirmYes, &ParentsAreaBehaviour::ConfirmDelete);
    Bind(deleteForever, &ParentsAreaBehaviour::DeleteAccount);
    const paso::Ref<ParentsAreaBehaviour> self(this);
    // Either button closes both panels, so cancelling works the same from the confirmation and
    // from the password step.
    for (auto* cancel : {&confirmNo, &cancelDelete}) {
        if (!*cancel) continue;
        (*cancel)->onClick.RemoveAllListeners();
        (*cancel)->onClick.AddListener([self] {
            if (!self) return;
            if (self->confirmPanel) self->confirmPanel->SetActive(false);
            if (self->passwordPanel) self->passwordPanel->SetActive(false);
        });
    }
    // The text needs the profile and a current rank; without them the label keeps the words it was
    // built with.
    if (explanation && profile_ && ranks_ && ranks_->currentRank) {
        explanation->text = ProgressRules::Explanation(profile_->GetAvatarRankIndex(),
                                                       ranks_->currentRank->rank, ranks_->currentRank->slots,
                                                       static_cast<int>(ranks_->currentRank->exp));
    }
    // An empty map stands for no backend data: the rows come from the phone's history while the
    // request runs, and they stay if it fails.
    BuildRows({});
    StartRoutine(FetchDays());
}

void ParentsAreaBehaviour::BuildRows(
    const std::map<std::string, std::pair<std::int64_t, double>>& backendDays) {
    const auto history = ProgressHistory::Load();
    rows_.clear();
    // Walks back from today, so rows_[0] is today. A day that neither source knows still gets its
    // row.
    std::string day = paso::CalendarClock::Today();
    for (int i = 0; i < kDays; ++i) {
        DayRow row;
        row.day = day;
        if (const auto b = backendDays.find(day); b != backendDays.end()) {
            row.steps = b->second.first;
            // The backend lists a day without a night as a rating of 0: no night known.
            row.sleepRating = b->second.second > 0.0 ? b->second.second : -1.0;
        }
        // Days are matched as text, so the history, the backend and the calendar clock must write
        // a date the same way.
        const auto h = std::find_if(history.begin(), history.end(),
                                    [&](const ProgressHistory::Day& d) { return d.day == day; });
        // Experience, energy and rank come from the history alone, as the backend's list has no
        // such fields.
        if (h != history.end()) {
            row.progressKnown = true;
            row.exp = h->exp;
            row.energy = h->energy;
            row.rank = h->rankLetter;
            // Without the backend's record, the steps and the night the game converted that day.
            if (row.steps < 0) row.steps = h->steps;
            // A negative rating means unknown. The stored night stands in only if sleepPaid is set
            // for that day.
            if (row.sleepRating < 0 && h->sleepPaid) row.sleepRating = h->sleepRating;
        }
        rows_.push_back(std::move(row));
        day = paso::CalendarClock::DayBefore(day);
    }
    ShowRows();
}

void ParentsAreaBehaviour::ShowRows() {
    // The row objects are built anew on each call, so those of the previous call must go first or
    // they would lie under the new ones.
    for (auto& o : rowObjects_) {
        if (o) engine().Destroy(*o);
    }
    rowObjects_.clear();
    RectTransform* content = rowsContent.Get();
    if (content && rowTemplate) {
        for (std::size_t i = 0; i < rows_.size(); ++i) {
            const DayRow& r = rows_[i];
            GameObject& o = engine().Instantiate(rowTemplate, content->transform());
            o.SetName("Day" + std::to_string(i));
            if (auto* rect = o.GetComponent<RectTransform>()) {
                // Each row sits one height below the last: with a rowHeight of 40, the row at
                // index 2 is placed at -80.
                rect->SetAnchoredPosition({0.0f, -rowHeight * static_cast<float>(i)});
            }
            // Labels are found by the child's name; a template without that child or its text
            // simply does not show the figure.
            auto set = [&o](const char* child, const std::string& text) {
                if (Transform* t = o.transform().Find(child)) {
                    if (auto* label = t->gameObject().GetComponent<paso::Text>()) label->text = text;
                }
            };
            set("Date", ShortDate(r.day));
            set("Steps", r.steps >= 0 ? Thousands(r.steps) : "—");
            set("Sleep", r.sleepRating >= 0 ? OneDecimal(r.sleepRating) + " / 5" : "—");
            set("Exp", r.progressKnown ? "+" + Thousands(static_cast<std::int64_t>(r.exp)) : "—");
            set("Energy", r.progressKnown ? "+" + OneDecimal(r.energy) : "—");
            set("Rank", r.progressKnown ? r.rank : "—");
            rowObjects_.emplace_back(o);
        }
        // Keeps the width and makes the content as tall as all its rows together.
        content->SetSizeDelta({content->sizeDelta().x, rowHeight * static_cast<float>(rows_.size())});
    }
    // Starting at 0 keeps unknown days, whose steps are negative, out of the maximum.
    std::int64_t most = 0;
    for (const auto& r : rows_) most = std::max(most, r.steps);
    for (std::size_t i = 0; i < bars.size() && i < rows_.size(); ++i) {
        // Bars run oldest to newest, left to right.
        const DayRow& r = rows_[rows_.size() - 1 - i];
        if (!bars[i]) continue;
        auto* rect = bars[i]->GetComponent<RectTransform>();
        // The bar's part of the tallest one: 5000 steps against 10000 give 0.5, or 100 high with a
        // chartHeight of 200. Testing most first avoids a division by zero; empty and unknown days
        // get 0 and are drawn at the minimum height of 4.
        const float share =
            most > 0 && r.steps > 0 ? static_cast<float>(r.steps) / static_cast<float>(most) : 0.0f;
        if (rect) rect->SetSizeDelta({rect->sizeDelta().x, std::max(4.0f, share * chartHeight)});
    }
    if (chartCaption) chartCaption->text = "Pasos por día (el más alto: " + Thousands(most) + ")";
}

paso::Routine ParentsAreaBehaviour::FetchDays() {
    paso::HttpRequest request{
        paso::HttpMethod::Get, Address(engine(), "wristband?perPage=" + std::to_string(kDays)), {}, "", ""};
    request.Header("auth", session_ ? session_->GetToken()["auth"] : std::string());
    const paso::HttpReply reply = co_await paso::HttpClient::Send(engine(), std::move(request));
    // Returning here leaves the rows that Start built from the history on screen.
    if (!reply.Succeeded()) {
        paso::Log::Error("the parent's area could not read the day list: " + reply.error);
        if (status) status->text = "Sin conexión: se muestran los días guardados en este teléfono.";
        co_return;
    }
    DayList list;
    if (!paso::Json::Read(reply.body, list).ok) {
        paso::Log::Error("the parent's area could not read the day list");
        co_return;
    }
    std::map<std::string, std::pair<std::int64_t, double>> days;
    for (const auto& d : list.data) {
        // A record without a date belongs to no row. If two records share a date, the later one in
        // the list counts.
        if (!d.date.empty()) days[d.date] = {d.steps, d.sleepData.sleepRating};
    }
    BuildRows(days);
}

void ParentsAreaBehaviour::Export() {
    if (busy_) return;
    StartRoutine(SendExport());
}

paso::Routine ParentsAreaBehaviour::SendExport() {
    busy_ = true;
    if (status) status->text = "Descargando…";
    paso::HttpRequest request{paso::HttpMethod::Get, Address(engine(), "users/export"), {}, "", ""};
    request.Header("auth", session_ ? session_->GetToken()["auth"] : std::string());
    const paso::HttpReply reply = co_await paso::HttpClient::Send(engine(), std::move(request));
    // Cleared before the reply is examined, so every way out below leaves export and deletion
    // available again.
    busy_ = false;
    if (!reply.Succeeded()) {
        paso::Log::Error("the data export failed: " + reply.error);
        if (status)
            status->text = "No se pudieron descargar los datos. Revisa la conexión e inténtalo otra vez.";
        co_return;
    }
    // The name holds only the day, so a second export on the same day goes to the same path.
    const auto file =
        paso::Files::DataFolder() / ("paso-a-paso-datos-" + paso::CalendarClock::Today() + ".json");
    // The export holds a child's data: readable by this user only.
    if (!paso::Files::WriteAtomic(file, reply.body, paso::FileMode::OwnerOnly)) {
        if (status) status->text = "No se pudo guardar el archivo.";
        co_return;
    }
    // Set only after the write succeeded, so Inspect does not report a file that could not be
    // saved.
    exportedFile_ = file.string();
    paso::Log::Info("the account's data was saved to " + exportedFile_);
    if (status) status->text = "Datos guardados en la carpeta del juego: " + file.filename().string();
}

void ParentsAreaBehaviour::AskToDelete() {
    if (confirmPanel) confirmPanel->SetActive(true);
}

void ParentsAreaBehaviour::ConfirmDelete() {
    if (confirmPanel) confirmPanel->SetActive(false);
    // The warning and the field are emptied before the panel opens, so nothing from an earlier
    // attempt shows up again.
    if (passwordWarning) passwordWarning->text = "";
    if (passwordField) passwordField->SetText("");
    if (passwordPanel) passwordPanel->SetActive(true);
}

void ParentsAreaBehaviour::DeleteAccount() {
    if (busy_) return;
    // The password is read at the press, so later edits of the field do not change the request.
    StartRoutine(SendDelete(passwordField ? passwordField->text() : std::string()));
}

paso::Routine ParentsAreaBehaviour::SendDelete(std::string password) {
    busy_ = true;
    paso::HttpRequest request{paso::HttpMethod::Delete, Address(engine(), "users/account"), {}, "", ""};
    request.Header("auth", session_ ? session_->GetToken()["auth"] : std::string());
    request.contentType = "application/json";
    request.body = paso::Json::Write(DeleteBody{std::move(password)});
    const paso::HttpReply reply = co_await paso::HttpClient::Send(engine(), std::move(request));
    busy_ = false;
    // 403 and 401 have their own words and must be tested before the general failure below. In all
    // three cases the data on the phone stays as it is.
    if (reply.status == 403) {
        if (passwordWarning) passwordWarning->text = "Contraseña incorrecta.";
        co_return;
    }
    if (reply.status == 401) {
        if (passwordWarning)
            passwordWarning->text = "La sesión terminó: inicia sesión otra vez para borrar la cuenta.";
        co_return;
    }
    if (!reply.Succeeded()) {
        paso::Log::Error("the account could not be deleted: " + reply.error);
        if (passwordWarning)
            passwordWarning->text = "No se pudo borrar. Revisa la conexión e inténtalo otra vez.";
        co_return;
    }
    // Reached only after a successful reply; erasing earlier could lose the phone's data while the
    // account still exists on the backend.
    paso::Log::Info("the account was deleted on the backend; deleting it on this phone");
    // The phone forgets the account too: profile, backup, days and session; a fresh profile without
    // an e-mail makes the start scene open the sign-up.
    if (PlayerDataController* profile = profile_.Get()) {
        // Erasing has to come first, or it would take the fresh profile with it.
        profile->ErasePlayerData();
        profile->CreatePlayerData();
    }
    ProgressHistory::Remove();
    if (AccountSessionHandler* session = session_.Get()) session->CreateHeaderData();
    // The scene is loaded last, so it starts from the data already reset above.
    if (auto* scenes = engine().FindObjectOfType<SceneLoader>()) scenes->Load(kStartScreen);
}

std::string ParentsAreaBehaviour::Inspect() const {
    paso::JsonWriter w;
    w.BeginObject();
    w.Key("rows");
    w.BeginArray();
    for (const auto& r : rows_) {
        w.BeginObject();
        w.Key("day");
        w.String(r.day);
        w.Key("steps");
        // Unknown steps and ratings appear here as negative numbers, where the table shows a dash.
        w.Int(r.steps);
        w.Key("sleepRating");
        w.Double(r.sleepRating);
        w.Key("progressKnown");
        w.Bool(r.progressKnown);
        w.Key("exp");
        w.Double(r.exp);
        w.Key("energy");
        w.Double(r.energy);
        w.Key("rank");
        w.String(r.rank);
        w.EndObject();
    }
    w.EndArray();
    w.Key("exportedFile");
    w.String(exportedFile_);
    w.Key("busy");
    w.Bool(busy_);
    w.EndObject();
    return w.Take();
}

}  // namespace paso::game
