#pragma once

#include "platform/browser/PageBoxRules.h"

#include <QElapsedTimer>
#include <QSet>
#include <QString>
#include <optional>

class Dialogs;
class QAuthenticator;
class QWebEngineView;
class QWidget;

// The boxes one page raises, kept from trapping the user: script boxes offer to stop the page's boxes when
// they come in a row or keep coming, and alerts and confirms keep their whole text (within a bound); a print
// the page's script asks for waits its turn; a sign-in the user cancelled is not asked again until the user
// does something on the page.
class PageBoxes {
public:
    explicit PageBoxes(Dialogs& dialogs);

    void Alert(QWidget* owner, const QString& text);
    bool Confirm(QWidget* owner, const QString& text);
    std::optional<QString> Prompt(QWidget* owner, const QString& text, const QString& value);

    // Prints the view's page unless a print is pending or the page's script asks too often.
    void Print(QWebEngineView& view, bool scripted);

    // Asks for the user name and password of `site` (host and realm); cancelled at once when the user
    // already cancelled it on this page.
    void SignIn(QWidget* owner, QAuthenticator& auth, const QString& site, const QString& text);

    // The page moved to another document: its script boxes start afresh.
    void NewDocument();
    // The user clicked, typed or reloaded on the page: sign-ins may be asked again.
    void UserActed();

private:
    template <typename Ask> auto Script(Ask ask);

    Dialogs& dialogs_;
    QElapsedTimer clock_;
    page_boxes::ScriptBoxes script_;
    page_boxes::PrintPace print_;
    QSet<QString> refusedSignIns_;
};
