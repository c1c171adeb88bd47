#pragma once

#include <QString>
#include <QUrl>

// Addresses across the boundary of a browser pane. Going in, an address the program builds has its
// non-ASCII characters percent-encoded in the ANSI code page, which is how the question-bank server reads
// its query strings. Coming out, the engine's address is turned into the text handlers inspect; the engine's
// own bytes are kept for routing, so a re-navigation sends exactly what the page produced.
namespace addresses {

// The engine address for text the program built; invalid when the text is no address at all.
QUrl Encode(const QString& address);

// The text handlers see for an engine address: escapes are decoded by where they stand, the way the engine
// wrote them — path escapes as UTF-8, query and fragment escapes in the page's code page (GBK). Escapes of
// ASCII characters (%26, %25, %23 …) and bytes that do not decode stay as they are, so the text never gains
// separators the address did not have.
QString Decode(const QUrl& url);

// The same on the engine's fully encoded form.
QString DecodeEncoded(const QByteArray& encoded);

} // namespace addresses
