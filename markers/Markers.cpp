#include "markers/Markers.h"

#include <cstring>

namespace markers {

size_t AnsiPos(const AnsiString& needle, const AnsiString& haystack) {
    const size_t n = ::strnlen(needle.c_str(), needle.size());
    const size_t h = ::strnlen(haystack.c_str(), haystack.size());
    if (n == 0 || h == 0 || n > h) {
        return 0;
    }
    size_t i = 0;
    while (i + n <= h) {
        if (std::memcmp(haystack.data() + i, needle.data(), n) == 0) {
            return i + 1;
        }
        i += (ansi::IsLeadByte(static_cast<unsigned char>(haystack[i])) && i + 1 < h) ? 2 : 1;
    }
    return 0;
}

AnsiString ExtractBetween(const AnsiString& source, const AnsiString& startMarker,
                          const AnsiString& endMarker) {
    const auto p = static_cast<long long>(AnsiPos(startMarker, source));
    long long from = p + static_cast<long long>(startMarker.size());
    const auto q = static_cast<long long>(AnsiPos(endMarker, source));
    long long count = q - from;
    const auto length = static_cast<long long>(source.size());
    if (from < 1) {
        from = 1;
    }
    if (from > length || count <= 0) {
        return {};
    }
    count = std::min(count, length - from + 1);
    return source.substr(static_cast<size_t>(from - 1), static_cast<size_t>(count));
}

} // namespace markers
