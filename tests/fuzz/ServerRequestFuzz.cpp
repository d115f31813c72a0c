// libFuzzer entry for the server's HTTP request handling: a connection's bytes go through the
// session's parser with the session's limits and read buffer, request after request, and each whole
// request becomes what the handlers see. Nothing may throw (a thrown parser error once ended the
// process), and what comes out stays within the limits.
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "http/HttpSession.h"

using namespace paso::server;
namespace http = boost::beast::http;

namespace {

// The bytes a client sent, handed to the parser a few at a time as a network would.
class MemoryStream {
public:
    MemoryStream(std::string_view bytes, std::size_t piece) : bytes_(bytes), piece_(piece) {}

    template <class Buffers>
    std::size_t read_some(const Buffers& buffers, boost::beast::error_code& ec) {
        ec = {};
        if (bytes_.empty()) {
            ec = boost::asio::error::eof;
            return 0;
        }
        std::size_t copied = 0;
        for (auto it = boost::asio::buffer_sequence_begin(buffers);
             it != boost::asio::buffer_sequence_end(buffers); ++it) {
            const std::size_t n = std::min({it->size(), bytes_.size(), piece_ - copied});
            std::memcpy(it->data(), bytes_.data(), n);
            bytes_.remove_prefix(n);
            copied += n;
            if (copied == piece_ || bytes_.empty()) break;
        }
        return copied;
    }
    template <class Buffers>
    std::size_t read_some(const Buffers& buffers) {
        boost::beast::error_code ec;
        const std::size_t n = read_some(buffers, ec);
        if (ec) throw boost::system::system_error(ec);
        return n;
    }

private:
    std::string_view bytes_;
    std::size_t piece_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const HttpOptions options;
    // The first byte picks how many bytes each read returns.
    MemoryStream stream(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1),
                        1 + data[0] % 64 * 64);
    boost::beast::flat_buffer buffer(options.headerLimit);
    for (int i = 0; i < 16; ++i) {
        HttpSession::Parser parser;
        HttpSession::limit(parser, options);
        boost::beast::error_code ec;
        http::read_header(stream, buffer, parser, ec);
        if (!ec) http::read(stream, buffer, parser, ec);
        if (ec) break;
        HttpSession::Request& req = parser.get();
        const bool keepAlive = req.keep_alive();
        const ApiRequest api = HttpSession::toApiRequest(req, "127.0.0.1", "127.0.0.1");
        if (api.body.size() > options.bodyLimit) std::abort();
        for (const auto& [name, value] : api.headers) {
            if (std::any_of(name.begin(), name.end(), [](unsigned char c) { return std::isupper(c); }))
                std::abort();
        }
        if (!keepAlive) break;
    }
    return 0;
}
