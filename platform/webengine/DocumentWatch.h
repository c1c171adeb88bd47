#pragma once

#include <QObject>
#include <QUrl>

class PageHost;

// Reports each document of a page once, when it has loaded. The engine's own finished signal is not enough:
// it drops the one of a navigation that commits while another load is still reported, and the one of a page
// whose own redirect was refused. So the document itself is asked, through a mark in the program's own
// script world that the page can neither see nor forge and that goes with the document.
class DocumentWatch final : public QObject {
    Q_OBJECT
public:
    explicit DocumentWatch(PageHost& page);

    // Asks the current document; one still loading is asked again every so often, for up to two minutes.
    void Check();
    // The same a moment later, unless another check comes first.
    void CheckSoon();

Q_SIGNALS:
    // `characterSet`: the document's encoding, as the engine names it.
    void Loaded(const QUrl& url, const QString& characterSet);

private:
    void CheckAgain(int check, int triesLeft);

    static constexpr int kCheckMs = 100;
    static constexpr int kChecks = 1200;

    PageHost& page_;
    int check_ = 0;
};
