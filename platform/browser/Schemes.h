#pragma once

#include <QUrl>

// Which addresses go where, by their scheme.
namespace schemes {

// A web page's scheme: http or https.
bool HasWebScheme(const QUrl& url);
// The scheme of a document a page is loaded from and that can be loaded again: a web page or a local file.
bool HasDocumentScheme(const QUrl& url);

// The program's own loads (a pane's navigation, "open link in a new window", a retry): web pages only. The
// engine's internal pages (chrome:, view-source:, devtools:) and local files are never loaded on the
// program's say-so: one of them ends the whole engine.
bool IsWebAddress(const QUrl& url);

enum class PageLink {
    Engine,   // the engine handles it and keeps its own rules (web pages, data:, about:, blob:, file:)
    Internal, // an engine-internal page: refused
    External, // another program's address (mailto:, tel:, an application's own scheme): the user decides
};

// Where a navigation a page started goes.
PageLink Classify(const QUrl& url);

} // namespace schemes
