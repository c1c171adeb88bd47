// Feeds arbitrary bytes to the HTTP response reader, delivered in pieces of varying size, and checks that it
// either returns a response or throws std::runtime_error, never reading past what it was given.

#include "platform/basics/HttpResponse.h"

#include <cstdint>
#include <cstring>
#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    size_t offset = 0;
    size_t step = size > 0 ? (data[0] % 7) + 1 : 1;
    HttpResponseReader reader(
        [&](char* buffer, size_t capacity) {
            const size_t n = std::min({capacity, size - offset, step});
            std::memcpy(buffer, data + offset, n);
            offset += n;
            step = step % 13 + 1;
            return n;
        },
        {[](std::int64_t) {}, [](std::int64_t) {}});
    try {
        const HttpResponse response = reader.Read();
        if (response.body.size() > size) {
            __builtin_trap();
        }
    } catch (const std::runtime_error&) {
    }
    return 0;
}
