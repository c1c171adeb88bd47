// The INI lookup on any file's bytes: it returns a value no longer than the private-profile buffer allows,
// taken from the file (or the fallback), and never fails.

#include "platform/basics/IniFile.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    for (const char* key : {"kaoshi", "pro", "ksbh"}) {
        const AnsiString value = IniFile::LookupInFileBytes(bytes, "OLEDB5", key, "fallback");
        if (value.size() > IniFile::kMaxValueBytes) {
            __builtin_trap();
        }
    }
    // The section and key may be anything too.
    const size_t split = size > 0 ? data[0] % (size + 1) : 0;
    const std::string section = bytes.substr(0, std::min<size_t>(split, 8));
    IniFile::LookupInFileBytes(bytes, section, bytes.substr(split, 4), {});
    return 0;
}
