// libFuzzer entry for the server's request-body parsing: no body may crash it or read out of bounds,
// a number it hands over is finite, and an object it accepts can be written back and read again (the
// server rewrites a profile whose e-mail it corrects). The one-pass scan that spares a profile upload
// the parse accepts exactly the texts the parser accepts and finds the same e-mail.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "api/ApiRequest.h"
#include "api/JsonBody.h"

using namespace paso::server;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto object = JsonBody::parseObject(text);
    const auto scan = JsonBody::scanObject(text, "email");
    if (scan.object != object.has_value()) std::abort();
    if (scan.value && *scan.value != JsonBody::string(*object, "email")) std::abort();
    if (object) {
        if (!object->is_object()) std::abort();
        for (const char* key : {"name", "email", "password", "steps", "distance", "calories", "sleepData",
                                "interruptions", "date", "page", "perPage"}) {
            JsonBody::string(*object, key);
            JsonBody::integer(*object, key);
            if (const auto n = JsonBody::number(*object, key); n && !std::isfinite(*n)) std::abort();
        }
        if (!JsonBody::parseObject(object->dump())) std::abort();
    }
    for (const char* field : {"token", "password", "confirm"}) ApiRequest::formField(text, field);
    return 0;
}
