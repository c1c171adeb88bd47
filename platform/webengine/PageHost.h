#pragma once

#include <QString>
#include <QUrl>
#include <QVariant>
#include <functional>

class QWebEnginePage;

// What the parts of a page (its document watch, hang watch and keeper) may ask of the page they serve: the
// engine's page itself, to follow and to read, and three things only the page does right — running script
// without answers that outlive it, loading an address it already decided on, and showing a page of the
// program's own. The parts never reach the page's gate, boxes or owner through it.
class PageHost {
public:
    PageHost(const PageHost&) = delete;
    PageHost& operator=(const PageHost&) = delete;

    virtual QWebEnginePage& Page() = 0;
    // Runs script in the page; a callback still pending when the page goes away is never called.
    virtual void RunScript(const QString& script, quint32 world,
                           std::function<void(const QVariant&)> callback) = 0;
    // Loads an address whose navigation was already decided on, without asking the owner again.
    virtual void LoadDecided(const QUrl& url) = 0;
    // Shows a page of the program's own in place of `baseUrl`, without asking the owner.
    virtual void ShowLocalPage(const QString& html, const QUrl& baseUrl) = 0;

protected:
    PageHost() = default;
    ~PageHost() = default;
};
