// The marker operation on any address and markers: the result is a piece of the source, and AnsiPos agrees
// with a plain search that skips matches starting on a GBK trail byte.

#include "markers/Markers.h"

#include <cstdint>
#include <string>
#include <vector>

namespace {

// Every occurrence by the string library, the first one that starts where a GBK character starts.
size_t ReferencePos(const std::string& needle, const std::string& haystack) {
    const std::string n = needle.substr(0, needle.find('\0'));
    const std::string h = haystack.substr(0, haystack.find('\0'));
    if (n.empty() || h.empty()) {
        return 0;
    }
    std::vector<bool> startsCharacter(h.size(), false);
    for (size_t i = 0; i < h.size();) {
        startsCharacter[i] = true;
        i += ansi::IsLeadByte(static_cast<unsigned char>(h[i])) && i + 1 < h.size() ? 2 : 1;
    }
    for (size_t at = h.find(n); at != std::string::npos; at = h.find(n, at + 1)) {
        if (startsCharacter[at]) {
            return at + 1;
        }
    }
    return 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    if (size < 2) {
        return 0;
    }
    const std::string all(reinterpret_cast<const char*>(data + 2), size - 2);
    const size_t a = data[0] % (all.size() + 1);
    const size_t b = std::min(all.size(), a + data[1] % 8);
    const std::string start = all.substr(a, std::min<size_t>(b - a, 4));
    const std::string end = all.substr(b, 3);
    const std::string result = markers::ExtractBetween(all, start, end);
    if (!result.empty() && all.find(result) == std::string::npos) {
        __builtin_trap();
    }
    if (markers::AnsiPos(start, all) != ReferencePos(start, all)) {
        __builtin_trap();
    }
    return 0;
}
