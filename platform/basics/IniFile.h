#pragma once

#include "platform/basics/AnsiText.h"

#include <string>
#include <string_view>

// Reads one value the way the Windows private-profile lookup (GetPrivateProfileStringA with a 2048-byte
// buffer) answers it: section and key compared without regard to case, the first match wins, the value is
// trimmed and loses one pair of surrounding quotes, and anything missing or unreadable gives the empty text.
class IniFile {
public:
    static constexpr size_t kMaxValueBytes = 2047;
    // A larger file is treated as unreadable (with a logged warning).
    static constexpr size_t kMaxFileBytes = size_t{1024} * 1024;

    explicit IniFile(std::string path) : path_(std::move(path)) {}

    AnsiString ReadString(const std::string& section, const std::string& key,
                          const AnsiString& fallback) const;

    // The same lookup on text already in memory (the file's bytes as they stand).
    static AnsiString Lookup(std::string_view content, std::string_view section, std::string_view key,
                             const AnsiString& fallback);

    // The same lookup on a whole file's bytes, a byte-order mark honoured.
    static AnsiString LookupInFileBytes(std::string bytes, std::string_view section, std::string_view key,
                                        const AnsiString& fallback);

private:
    std::string path_;
};
