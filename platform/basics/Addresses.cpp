#include "platform/basics/Addresses.h"

#include "platform/basics/AnsiText.h"

#include <optional>

namespace addresses {
namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// The byte of an escape at `at` ("%XY"), when there is one.
std::optional<unsigned char> EscapeAt(const QByteArray& text, qsizetype at) {
    if (at < 0 || at + 3 > text.size()) {
        return std::nullopt;
    }
    if (text.at(at) != '%') {
        return std::nullopt;
    }
    const int hi = HexValue(text.at(at + 1));
    const int lo = HexValue(text.at(at + 2));
    if (hi < 0 || lo < 0) {
        return std::nullopt;
    }
    return static_cast<unsigned char>(hi * 16 + lo);
}

// A UTF-8 sequence of escaped bytes starting at `at`: the character and how many source characters it took.
std::optional<std::pair<QString, qsizetype>> Utf8At(const QByteArray& text, qsizetype at) {
    const auto lead = EscapeAt(text, at);
    if (!lead || *lead < 0xC2 || *lead > 0xF4) {
        return std::nullopt;
    }
    const int length = *lead >= 0xF0 ? 4 : *lead >= 0xE0 ? 3 : 2;
    QByteArray bytes(1, static_cast<char>(*lead));
    for (qsizetype k = 1; k < length; ++k) {
        const auto next = EscapeAt(text, at + 3 * k);
        if (!next || (*next & 0xC0) != 0x80) {
            return std::nullopt;
        }
        bytes.append(static_cast<char>(*next));
    }
    // Overlong forms, surrogates and code points beyond U+10FFFF are not characters.
    const auto b1 = static_cast<unsigned char>(bytes.at(1));
    if ((*lead == 0xE0 && b1 < 0xA0) || (*lead == 0xED && b1 > 0x9F) || (*lead == 0xF0 && b1 < 0x90) ||
        (*lead == 0xF4 && b1 > 0x8F)) {
        return std::nullopt;
    }
    return std::make_pair(QString::fromUtf8(bytes), static_cast<qsizetype>(3 * length));
}

// A GBK character whose lead byte is escaped at `at`; its trail byte is escaped too, or is a plain ASCII
// character (the engine leaves trail bytes 0x40–0x7E as they are).
std::optional<std::pair<QString, qsizetype>> GbkAt(const QByteArray& text, qsizetype at) {
    const auto lead = EscapeAt(text, at);
    if (!lead || !ansi::IsLeadByte(*lead)) {
        return std::nullopt;
    }
    unsigned char trail = 0;
    qsizetype used = 0;
    if (const auto escaped = EscapeAt(text, at + 3); escaped && *escaped >= 0x80) {
        trail = *escaped;
        used = 6;
    } else if (at + 3 < text.size() && text.at(at + 3) != '%') {
        trail = static_cast<unsigned char>(text.at(at + 3));
        used = 4;
    } else {
        return std::nullopt;
    }
    if (trail < 0x40 || trail == 0x7F || trail == 0xFF) {
        return std::nullopt;
    }
    const AnsiString pair{static_cast<char>(*lead), static_cast<char>(trail)};
    const QString decoded = ansi::ToWide(pair);
    // Pairs GBK leaves unassigned come back as the replacement '?'.
    if (decoded.size() != 1 || decoded == QLatin1String("?")) {
        return std::nullopt;
    }
    return std::make_pair(decoded, used);
}

void DecodeRegion(const QByteArray& text, qsizetype from, qsizetype to, QueryCoding coding, QString& out) {
    const QByteArray region = text.mid(from, to - from);
    qsizetype i = 0;
    while (i < region.size()) {
        const auto decoded = coding == QueryCoding::Utf8 ? Utf8At(region, i) : GbkAt(region, i);
        if (decoded) {
            out += decoded->first;
            i += decoded->second;
            continue;
        }
        out += QLatin1Char(region.at(i));
        ++i;
    }
}

} // namespace

QUrl Encode(const QString& address) {
    QString ascii;
    ascii.reserve(address.size());
    for (qsizetype i = 0; i < address.size(); ++i) {
        const QChar c = address.at(i);
        if (c.unicode() < 0x80) {
            ascii.append(c);
            continue;
        }
        // Keep surrogate pairs together so they convert as one character.
        const qsizetype len = (c.isHighSurrogate() && i + 1 < address.size()) ? 2 : 1;
        const AnsiString bytes = ansi::FromWide(address.mid(i, len));
        i += len - 1;
        for (const char b : bytes) {
            ascii +=
                QStringLiteral("%%1").arg(static_cast<unsigned char>(b), 2, 16, QLatin1Char('0')).toUpper();
        }
    }
    return QUrl(ascii, QUrl::TolerantMode);
}

QueryCoding QueryCodingOf(const QString& characterSet) {
    const QString name = characterSet.trimmed().toLower();
    return name == QLatin1String("utf-8") || name == QLatin1String("utf8") ? QueryCoding::Utf8
                                                                           : QueryCoding::Gbk;
}

QString DecodeEncoded(const QByteArray& encoded, QueryCoding query) {
    // Only the first '?' and '#' separate the parts; a '?' inside the fragment belongs to it.
    const qsizetype hash = encoded.indexOf('#');
    qsizetype question = encoded.indexOf('?');
    if (hash >= 0 && question > hash) {
        question = -1;
    }
    const qsizetype pathEnd = question >= 0 ? question : hash >= 0 ? hash : encoded.size();
    QString out;
    out.reserve(encoded.size());
    DecodeRegion(encoded, 0, pathEnd, QueryCoding::Utf8, out);
    DecodeRegion(encoded, pathEnd, encoded.size(), query, out);
    return out;
}

QString Decode(const QUrl& url, QueryCoding query) {
    return DecodeEncoded(url.toEncoded(QUrl::FullyEncoded), query);
}

} // namespace addresses
