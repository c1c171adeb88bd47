// GBK and UTF text at the program's edges: any bytes convert without failing, and text that came from a
// conversion converts back to itself; any text offered as a file's name becomes a plain name.

#include "platform/basics/AnsiText.h"
#include "platform/browser/DownloadRules.h"

#include <QString>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const QString wide = ansi::ToWide(bytes);
    const AnsiString back = ansi::FromWide(wide);
    // What one round trip produced is stable under a second one.
    if (ansi::ToWide(back) != wide) {
        __builtin_trap();
    }
    ansi::FromUtf8(bytes);
    // The same bytes as UTF-16 text, unpaired surrogates included.
    const QString units =
        QString::fromUtf16(reinterpret_cast<const char16_t*>(data), static_cast<qsizetype>(size / 2));
    ansi::FromWide(units);
    // The same text as the name a server offers a file under: a plain name that stays in its folder.
    const QString name = download_rules::SafeFileName(units);
    if (name.isEmpty() || name.startsWith(QLatin1Char('.')) || name.contains(QLatin1Char('/')) ||
        name.toUtf8().size() > 255) {
        __builtin_trap();
    }
    for (const QChar c : name) {
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format) {
            __builtin_trap();
        }
    }
    return 0;
}
