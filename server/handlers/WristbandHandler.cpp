/*
 * Serves daily activity and sleep records: today's, a page of days, and uploads of new values.
 * Each request method first turns the auth header into a user and stops at a refusal, so the day
 * service is called only for a known user. Both reads render their records through dayJson and so
 * share one shape. An upload is checked field by field and gathered into a DayUpload before the
 * service sees it.
 */
#include "handlers/WristbandHandler.h"

#include <nlohmann/json.hpp>

#include <charconv>

#include "api/JsonBody.h"
#include "services/SessionService.h"
#include "services/WristbandService.h"

namespace paso::server {

namespace {

// The ordered type keeps the keys in the order written here. The sleepData object is written for
// every record, whatever its values.
nlohmann::ordered_json dayJson(const DayRecord& d) {
    return nlohmann::ordered_json{{"steps", d.steps},
                                  {"distance", d.distance},
                                  {"calories", d.calories},
                                  {"sleepData",
                                   {{"sleepDuration", d.sleep.sleepDuration},
                                    {"deepSleep", d.sleep.deepSleep},
                                    {"lightSleep", d.sleep.lightSleep},
                                    {"interruptions", d.sleep.interruptions},
                                    {"sleepRating", d.sleep.sleepRating}}},
                                  {"date", d.day}};
}

// A positive query number, the fallback when absent, or -1 when present but not a number.
std::int64_t queryNumber(const ApiRequest& req, const char* name, std::int64_t fallback) {
    // An empty value counts as absent, so it gives the fallback too.
    const std::string text = req.queryParam(name);
    if (text.empty()) return fallback;
    std::int64_t v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // The whole text must be used up: "12a" stops at the letter and gives -1, as does a number too
    // large for 64 bits. "0" and "-5" parse and are returned unchanged, so the range is for the
    // caller to judge.
    if (ec != std::errc() || end != text.data() + text.size()) return -1;
    return v;
}

}  // namespace

WristbandHandler::WristbandHandler(WristbandService& days, SessionService& sessions)
    : days_(days), sessions_(sessions) {}

// The routes capture this, so the handler must outlive them. The two reads have no later form;
// when database reads wait, the server runs them on its worker pool instead of the network thread.
std::vector<Route> WristbandHandler::routes() {
    auto bind = [this](ApiResponse (WristbandHandler::*f)(const ApiRequest&)) {
        return [this, f](const ApiRequest& r) { return (this->*f)(r); };
    };
    return {
        {"GET", "/v1/wristband/today", Lane::Read, bind(&WristbandHandler::today)},
        {"GET", "/v1/wristband", Lane::Read, bind(&WristbandHandler::list)},
        {"POST", "/v1/wristband", Lane::Quick, bind(&WristbandHandler::upload)},
    };
}

ApiResponse WristbandHandler::today(const ApiRequest& req) {
    const auto user = sessions_.authenticate(req.header("auth"));
    if (!user.ok()) return ApiResponse::refused(user.refusal);
    const auto day = days_.today(*user.value);
    return day.ok() ? ApiResponse::json(200, dayJson(*day.value).dump()) : ApiResponse::refused(day.refusal);
}

ApiResponse WristbandHandler::list(const ApiRequest& req) {
    const auto user = sessions_.authenticate(req.header("auth"));
    if (!user.ok()) return ApiResponse::refused(user.refusal);
    // Without parameters this asks for page 1 with 30 days. A -1 from unreadable text is passed on
    // for the service to judge.
    const auto page = days_.list(*user.value, queryNumber(req, "page", 1), queryNumber(req, "perPage", 30));
    if (!page.ok()) return ApiResponse::refused(page.refusal);
    const DayPage& p = *page.value;
    // Made an array explicitly, so that a page without days is sent as [] and not as null.
    nlohmann::ordered_json data = nlohmann::ordered_json::array();
    for (const auto& d : p.days) data.push_back(dayJson(d));
    // The page numbers come from the service's answer, not from the query. The division rounds up:
    // 61 days at 30 a page give 90 / 30 = 3 pages, 60 give 89 / 30 = 2, and none give 0. It needs
    // perPage to be at least 1.
    nlohmann::ordered_json reply{{"data", std::move(data)},
                                 {"pagination",
                                  {{"page", p.page},
                                   {"perPage", p.perPage},
                                   {"total", p.total},
                                   {"totalPages", (p.total + p.perPage - 1) / p.perPage}}}};
    return ApiResponse::json(200, reply.dump());
}

ApiResponse WristbandHandler::upload(const ApiRequest& req) {
    const auto user = sessions_.authenticate(req.header("auth"));
    if (!user.ok()) return ApiResponse::refused(user.refusal);
    const auto body = JsonBody::parseObject(req.body);
    if (!body) return ApiResponse::error(400, "body must be a JSON object");
    const auto steps = JsonBody::integer(*body, "steps");
    const auto distance = JsonBody::number(*body, "distance");
    const auto calories = JsonBody::number(*body, "calories");
    if (!steps || !distance || !calories) {
        return ApiResponse::error(400, "steps must be an integer, distance and calories numbers");
    }
    // Sleep starts out as nullopt, so the service can tell an upload without sleep data from one
    // whose values are zero.
    DayUpload up{*steps, *distance, *calories, std::nullopt};
    // The key may be left out, but a null under it is not an object and gets the 400.
    if (const auto it = body->find("sleepData"); it != body->end()) {
        if (!it->is_object()) return ApiResponse::error(400, "sleepData must be an object");
        SleepValues s;
        // An absent key is accepted and leaves the value SleepValues started with; a key that is
        // present but not a number returns false.
        const auto field = [&](const char* key, double& out) {
            if (!it->contains(key)) return true;
            const auto v = JsonBody::number(*it, key);
            if (v) out = *v;
            return v.has_value();
        };
        // The chain stops at the first bad value. The fields after it stay unread, which doesn't
        // matter because the request is then refused.
        bool ok = field("sleepDuration", s.sleepDuration) && field("deepSleep", s.deepSleep) &&
                  field("lightSleep", s.lightSleep) && field("sleepRating", s.sleepRating);
        // Handled apart from the others because this count must be an integer, which the number
        // helper does not demand.
        if (it->contains("interruptions")) {
            const auto v = JsonBody::integer(*it, "interruptions");
            ok = ok && v.has_value();
            if (v) s.interruptions = *v;
        }
        if (!ok) return ApiResponse::error(400, "sleep values must be numbers");
        up.sleep = s;
    }
    // The phone's calendar day, when the game names it; absent means the service's today.
    std::string date;
    // Only the type is checked here, not the format. An empty text reaches the service just as an
    // absent date does.
    if (const auto it = body->find("date"); it != body->end()) {
        if (!it->is_string()) return ApiResponse::error(400, "date must be a text YYYY-MM-DD");
        date = it->get<std::string>();
    }
    const auto done = days_.upload(*user.value, up, date, req.header("upload-key"));
    return done.ok() ? ApiResponse::json(200, R"({"code":200,"message":"OK"})")
                     : ApiResponse::refused(done.refusal);
}

}  // namespace paso::server
