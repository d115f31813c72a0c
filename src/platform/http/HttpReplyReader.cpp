/*
 * Sorts raw header lines into a reply and appends body bytes under a limit; the reply itself is
 * the only state kept between calls.
 */
#include "platform/http/HttpReplyReader.h"

#include <string>

namespace paso {

namespace {

bool IsStatusLine(std::string_view line) {
    if (line.size() < 5) return false;
    const std::string_view start = line.substr(0, 5);
    return !HeaderNameLess{}(start, "HTTP/") && !HeaderNameLess{}("HTTP/", start);
}

bool Blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view TrimSpace(std::string_view text) {
    while (!text.empty() && Blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && Blank(text.back())) text.remove_suffix(1);
    return text;
}

}  // namespace

void HttpReplyReader::HeaderLine(HttpReply& reply, std::string_view line) {
    if (IsStatusLine(line)) {
        reply.headers.clear();
        return;
    }
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) return;
    const std::string_view name = TrimSpace(line.substr(0, colon));
    // emplace leaves an existing entry alone, which is what keeps the first value of a repeated
    // header.
    if (!name.empty())
        reply.headers.emplace(std::string(name), std::string(TrimSpace(line.substr(colon + 1))));
}

bool HttpReplyReader::Body(HttpReply& reply, std::string_view bytes, std::size_t maxBytes) {
    // Testing the chunk first keeps the subtraction from wrapping. With a limit of 100 and a chunk
    // of 20, a body of 80 still fits and one of 81 is refused.
    if (bytes.size() > maxBytes || reply.body.size() > maxBytes - bytes.size()) return false;
    reply.body.append(bytes);
    return true;
}

}  // namespace paso
