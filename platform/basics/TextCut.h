#pragma once

#include <QString>

// `text` cut to at most `longest` characters, the cut marked "…"; a character made of two UTF-16 units is
// never split.
inline QString CutMarked(const QString& text, qsizetype longest) {
    if (text.size() <= longest) {
        return text;
    }
    QString cut = text.left(longest - 1);
    if (!cut.isEmpty() && cut.back().isHighSurrogate()) {
        cut.chop(1);
    }
    return cut + QChar(0x2026);
}
