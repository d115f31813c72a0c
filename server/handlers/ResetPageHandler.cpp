/*
 * Serves the web page on which a user sets a new password. GET puts the link's token into a hidden
 * form field, and POST brings it back with the password typed twice. The post passes the local
 * checks first, each showing the form again on failure, and only then reaches
 * AccountService::completeReset. The handler keeps nothing between the two requests: the token
 * travels through the page.
 */
#include "handlers/ResetPageHandler.h"

#include "services/AccountService.h"
#include "services/PasswordPolicy.h"

namespace paso::server {

namespace {

// Escapes for element text and quoted attribute values, the two places where this page puts
// variable text. Other bytes, UTF-8 included, pass unchanged.
std::string escapeHtml(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&#39;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// The content goes in as raw HTML, so callers must escape whatever comes from a request.
std::string page(const std::string& content) {
    return "<!DOCTYPE html><html lang=\"es\"><head><meta charset=\"utf-8\">"
           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
           "<title>Nueva contraseña</title><style>body{font-family:sans-serif;max-width:24em;margin:2em auto}"
           "input{display:block;width:100%;margin:.5em 0;padding:.5em}</style></head><body>" +
           content + "</body></html>";
}

// An empty notice leaves its paragraph out. The token comes straight from the request, and an
// unescaped quote in it would end the value attribute. The action is relative, so a page opened
// under /app/ posts to /app/reset-password.
std::string formPage(const std::string& token, const std::string& notice) {
    return page("<h1>Nueva contraseña</h1>" + (notice.empty() ? "" : "<p>" + escapeHtml(notice) + "</p>") +
                "<form method=\"post\" action=\"reset-password\">"
                "<input type=\"hidden\" name=\"token\" value=\"" +
                escapeHtml(token) +
                "\"><label>Contraseña (8 caracteres o más)<input type=\"password\" name=\"password\" "
                "minlength=\"8\" required autocomplete=\"new-password\"></label>"
                "<label>Confirmar<input type=\"password\" name=\"confirm\" minlength=\"8\" required "
                "autocomplete=\"new-password\"></label><input type=\"submit\" value=\"Guardar\"></form>");
}

}  // namespace

ResetPageHandler::ResetPageHandler(AccountService& accounts) : accounts_(accounts) {}

std::vector<Route> ResetPageHandler::routes() {
    return {
        {"GET", "/reset-password", Lane::Inline, [this](const ApiRequest& r) { return form(r); }},
        {"POST", "/reset-password", Lane::PasswordHash, [this](const ApiRequest& r) { return submit(r); },
         BodyType::Form},
    };
}

ApiResponse ResetPageHandler::form(const ApiRequest& req) {
    const std::string token = req.queryParam("token");
    // Only a missing token is caught here; the form is shown for a wrong or expired one too.
    if (token.empty()) return ApiResponse::html(400, page("<p>Este enlace no es válido.</p>"));
    return ApiResponse::html(200, formPage(token, ""));
}

ApiResponse ResetPageHandler::submit(const ApiRequest& req) {
    const std::string token = ApiRequest::formField(req.body, "token");
    const std::string password = ApiRequest::formField(req.body, "password");
    const std::string confirm = ApiRequest::formField(req.body, "confirm");
    // A missing confirmation is a mismatch: a post that leaves the field out skips no check.
    if (password != confirm) return ApiResponse::html(400, formPage(token, "Las contraseñas no coinciden."));
    // The form's minlength binds only browsers, so the length is checked again. The minimum is in
    // characters and the maximum in bytes, which differ in UTF-8: ñ takes two bytes.
    if (PasswordPolicy::characters(password) < PasswordPolicy::kMinCharacters ||
        password.size() > PasswordPolicy::kMaxBytes) {
        return ApiResponse::html(400, formPage(token, "La contraseña debe tener 8 caracteres o más."));
    }
    if (PasswordPolicy::common(password)) {
        return ApiResponse::html(400,
                                 formPage(token, "Esa contraseña es muy fácil de adivinar. Elige otra."));
    }
    const auto done = accounts_.completeReset(token, password, req.remoteAddress);
    if (done.ok())
        return ApiResponse::html(
            200, page("<p>Tu contraseña ha cambiado. Ya puedes iniciar sesión en el juego.</p>"));
    if (done.refusal.kind == RefusalKind::Malformed) {
        // The checks above passed, so what is left is the account's own e-mail or name.
        return ApiResponse::html(400, formPage(token, "La contraseña no puede ser tu correo ni tu nombre."));
    }
    // Lends the page its status and any Retry-After; its JSON body is dropped, since a person
    // reads this reply.
    const ApiResponse refused = ApiResponse::refused(done.refusal);
    ApiResponse r = ApiResponse::html(
        refused.status,
        page(refused.status == 404 ? "<p>Este enlace no es válido o ya caducó.</p>"
                                   : "<p>No se pudo cambiar la contraseña. Intenta más tarde.</p>"));
    // Appended, so the headers set by html() stay.
    for (const auto& h : refused.headers) r.headers.push_back(h);
    return r;
}

}  // namespace paso::server
