#pragma once

#include <QString>
#include <string>

// Text in the system's ANSI code page (GBK, code page 936). Every value the program inspects is held this
// way; conversion to UTF-16 happens only at the edges (widgets, browser panes).
using AnsiString = std::string;

namespace ansi {

// UTF-16 to GBK; characters GBK cannot hold become '?', as the Windows conversion does.
AnsiString FromWide(const QString& text);

// GBK to UTF-16; bytes that are not valid GBK become '?'.
QString ToWide(const AnsiString& text);

// True when byte `b` starts a double-byte character in GBK.
constexpr bool IsLeadByte(unsigned char b) {
    return b >= 0x81 && b <= 0xFE;
}

// UTF-8 to GBK, through the same conversion.
AnsiString FromUtf8(const std::string& text);

// GBK to UTF-8, through the same conversion: for text bound for a message that is held as UTF-8.
std::string ToUtf8(const AnsiString& text);

// The longest start of `text` of at most `maxBytes` bytes that ends between characters: a double-byte
// character is kept whole or left out.
AnsiString CutAtCharacter(const AnsiString& text, size_t maxBytes);

} // namespace ansi
