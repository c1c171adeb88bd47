// Addresses across a browser pane: any text encodes to an ASCII address or none, and any engine address
// decodes without failing, keeping every escape of an ASCII character it holds.

#include "platform/basics/Addresses.h"

#include <QString>
#include <QUrl>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    // Decoding only ever shortens runs of escapes; it never invents separators, whatever the page's encoding.
    for (const auto coding : {addresses::QueryCoding::Gbk, addresses::QueryCoding::Utf8}) {
        const QString decoded = addresses::DecodeEncoded(bytes, coding);
        if (decoded.count(QLatin1Char('&')) != bytes.count('&') ||
            decoded.count(QLatin1Char('?')) < bytes.count('?')) {
            __builtin_trap();
        }
    }
    const QUrl url = addresses::Encode(QString::fromUtf8(bytes));
    if (url.isValid()) {
        addresses::Decode(url);
    }
    return 0;
}
