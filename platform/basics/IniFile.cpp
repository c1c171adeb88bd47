#include "platform/basics/IniFile.h"

#include "platform/basics/AsciiText.h"

#include <QLoggingCategory>
#include <QString>
#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <sys/stat.h>

Q_LOGGING_CATEGORY(lcIni, "zarnik.ini")

namespace {

std::string_view Unquote(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
        return v.substr(1, v.size() - 2);
    }
    return v;
}

// Files that say by their byte-order mark that they are Unicode are read as text in that encoding and handed
// on in the ANSI code page, as the ANSI lookup does for UTF-16 files; a UTF-8 mark is honoured the same way
// so that a file saved by a modern editor does not lose its first section.
std::string ToAnsiContent(std::string raw) {
    const auto byte = [&raw](size_t i) { return static_cast<unsigned char>(raw[i]); };
    if (raw.size() >= 3 && byte(0) == 0xEF && byte(1) == 0xBB && byte(2) == 0xBF) {
        raw.erase(0, 3);
        return ansi::FromUtf8(raw);
    }
    if (raw.size() >= 2 && byte(0) == 0xFF && byte(1) == 0xFE) {
        const auto units = (raw.size() - 2) / 2;
        return ansi::FromWide(QString::fromUtf16(reinterpret_cast<const char16_t*>(raw.data() + 2),
                                                 static_cast<qsizetype>(units)));
    }
    return raw;
}

} // namespace

AnsiString IniFile::Lookup(std::string_view content, std::string_view section, std::string_view key,
                           const AnsiString& fallback) {
    bool inSection = false;
    bool sectionSeen = false;
    size_t pos = 0;
    while (pos < content.size()) {
        auto end = content.find_first_of("\r\n", pos);
        if (end == std::string_view::npos) {
            end = content.size();
        }
        const auto line = ascii::Trim(content.substr(pos, end - pos));
        pos = end + 1;
        if (line.empty() || line.front() == ';') {
            continue;
        }
        if (line.front() == '[') {
            if (sectionSeen && inSection) {
                break; // only the first section of that name counts
            }
            const auto close = line.find(']');
            const auto name =
                ascii::Trim(line.substr(1, close == std::string_view::npos ? line.npos : close - 1));
            inSection = ascii::EqualsNoCase(name, section);
            sectionSeen = sectionSeen || inSection;
            continue;
        }
        if (!inSection) {
            continue;
        }
        const auto eq = line.find('=');
        if (eq == std::string_view::npos || !ascii::EqualsNoCase(ascii::Trim(line.substr(0, eq)), key)) {
            continue;
        }
        const auto value = Unquote(ascii::Trim(line.substr(eq + 1)));
        return AnsiString(value.substr(0, std::min(value.size(), kMaxValueBytes)));
    }
    return fallback.substr(0, std::min(fallback.size(), kMaxValueBytes));
}

AnsiString IniFile::ReadString(const std::string& section, const std::string& key,
                               const AnsiString& fallback) const {
    struct stat st {};
    if (::stat(path_.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        return fallback;
    }
    // Read afresh at every lookup, so an edit during the run is seen; a file no configuration needs to be
    // this large is not read at all, and nothing beyond the bound is read even if it grows meanwhile.
    if (static_cast<std::uint64_t>(st.st_size) > kMaxFileBytes) {
        qCWarning(lcIni, "%s is larger than %zu bytes and is not read", path_.c_str(), kMaxFileBytes);
        return fallback;
    }
    std::ifstream in(path_, std::ios::binary);
    if (!in) {
        return fallback;
    }
    // Read in pieces rather than into a buffer of the bound: the files are a few hundred bytes, and the
    // configuration is looked up several times on the way to the first window.
    std::string raw;
    raw.reserve(static_cast<size_t>(st.st_size));
    std::array<char, 16384> piece{};
    while (in && raw.size() <= kMaxFileBytes) {
        in.read(piece.data(), static_cast<std::streamsize>(piece.size()));
        raw.append(piece.data(), static_cast<size_t>(in.gcount()));
    }
    if (in.bad()) {
        return fallback;
    }
    if (raw.size() > kMaxFileBytes) {
        qCWarning(lcIni, "%s is larger than %zu bytes and is not read", path_.c_str(), kMaxFileBytes);
        return fallback;
    }
    return LookupInFileBytes(std::move(raw), section, key, fallback);
}

AnsiString IniFile::LookupInFileBytes(std::string bytes, std::string_view section, std::string_view key,
                                      const AnsiString& fallback) {
    return Lookup(ToAnsiContent(std::move(bytes)), section, key, fallback);
}
