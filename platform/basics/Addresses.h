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

// How the engine wrote the query and fragment of an address: in the encoding of the document that made the
// navigation.
enum class QueryCoding { Gbk, Utf8 };

// The query coding for a document's character set as the engine names it (`document.characterSet`). GBK,
// the question-bank server's code page, where none is known, and for the GBK family (GB2312, GB18030).
QueryCoding QueryCodingOf(const QString& characterSet);

// The text handlers see for an engine address: escapes are decoded by where they stand, the way the engine
// wrote them — path escapes as UTF-8, query and fragment escapes in the encoding of the document that made
// the navigation. Escapes of ASCII characters (%26, %25, %23 …) and bytes that do not decode stay as they
// are, so the text never gains separators the address did not have.
QString Decode(const QUrl& url, QueryCoding query = QueryCoding::Gbk);

// The same on the engine's fully encoded form.
QString DecodeEncoded(const QByteArray& encoded, QueryCoding query = QueryCoding::Gbk);

} // namespace addresses
