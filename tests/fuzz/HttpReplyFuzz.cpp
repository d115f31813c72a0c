// libFuzzer entry for the web client's reply handling: header lines and body bytes as a transfer hands
// them over. The body never passes its limit, the refusal comes exactly when it would, a status line
// starts the headers afresh, names and values carry no outer blanks, and the excerpt for the log is
// short and printable.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/http/HttpReplyReader.h"

using paso::HttpReply;
using paso::HttpReplyReader;

namespace {

constexpr std::size_t kLimit = 1024;

bool Blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::size_t piece = 1 + data[0] % 200;
    std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::size_t end = rest.find("\r\n\r\n");
    std::string_view head = rest.substr(0, end);
    const std::string_view body = end == std::string_view::npos ? std::string_view() : rest.substr(end + 4);

    HttpReply reply;
    while (!head.empty()) {
        const std::size_t nl = head.find('\n');
        const std::string_view line = head.substr(0, nl == std::string_view::npos ? head.size() : nl + 1);
        head.remove_prefix(line.size());
        HttpReplyReader::HeaderLine(reply, line);
        if (line.size() >= 5 && (line.substr(0, 5) == "HTTP/" || line.substr(0, 5) == "http/") &&
            !reply.headers.empty())
            std::abort();
    }
    for (const auto& [name, value] : reply.headers) {
        if (name.empty() || Blank(name.front()) || Blank(name.back())) std::abort();
        if (!value.empty() && (Blank(value.front()) || Blank(value.back()))) std::abort();
    }
    std::size_t taken = 0;
    for (std::size_t at = 0; at < body.size(); at += piece) {
        const std::string_view bytes = body.substr(at, piece);
        const bool fits = taken + bytes.size() <= kLimit;
        if (HttpReplyReader::Body(reply, bytes, kLimit) != fits) std::abort();
        if (!fits) break;
        taken += bytes.size();
    }
    if (reply.body.size() != taken || reply.body.size() > kLimit) std::abort();
    const std::string excerpt = reply.BodyExcerpt(64);
    if (excerpt.size() > 64 + 32) std::abort();
    for (const char c : excerpt) {
        if (static_cast<unsigned char>(c) < 0x20) std::abort();
    }
    return 0;
}
