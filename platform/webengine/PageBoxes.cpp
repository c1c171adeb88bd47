#include "platform/webengine/PageBoxes.h"

#include "platform/webengine/Printing.h"
#include "platform/widgets/Dialogs.h"

#include <QAuthenticator>
#include <QLoggingCategory>
#include <QPointer>
#include <QWebEngineView>

Q_LOGGING_CATEGORY(lcBoxes, "zarnik.engine.boxes")

PageBoxes::PageBoxes(Dialogs& dialogs) : dialogs_(dialogs) {
    clock_.start();
}

// Runs one script box: `ask` gets where to put the offer to stop (none for a box that does not follow the
// last one closely) and returns the answer.
template <typename Ask> auto PageBoxes::Script(Ask ask) {
    bool stop = false;
    auto answer = ask(script_.OffersStop(clock_.elapsed()) ? &stop : nullptr);
    script_.Closed(clock_.elapsed(), stop);
    return answer;
}

void PageBoxes::Alert(QWidget* owner, const QString& text) {
    if (!script_.MayOpen()) {
        return;
    }
    Script([&](bool* stop) {
        dialogs_.Alert(owner, page_boxes::Kept(text), stop);
        return true;
    });
}

bool PageBoxes::Confirm(QWidget* owner, const QString& text) {
    if (!script_.MayOpen()) {
        return false;
    }
    return Script([&](bool* stop) { return dialogs_.Confirm(owner, page_boxes::Kept(text), stop); });
}

std::optional<QString> PageBoxes::Prompt(QWidget* owner, const QString& text, const QString& value) {
    if (!script_.MayOpen()) {
        return std::nullopt;
    }
    return Script([&](bool* stop) {
        return dialogs_.Prompt(owner, page_boxes::Readable(text),
                               value.left(qsizetype{page_boxes::kMaxColumns} * 8), stop);
    });
}

void PageBoxes::Print(QWebEngineView& view, bool scripted) {
    if (!print_.MayStart(clock_.elapsed(), scripted)) {
        qCInfo(lcBoxes) << "a print the page asked for was ignored";
        return;
    }
    print_.Started(clock_.elapsed(), scripted);
    // The view may go while its print is under way; the pace is the page's, which outlives its view.
    printing::Print(view, dialogs_, [this] { print_.Finished(clock_.elapsed()); });
}

void PageBoxes::SignIn(QWidget* owner, QAuthenticator& auth, const QString& site, const QString& text) {
    if (!refusedSignIns_.contains(site)) {
        if (const auto answer = dialogs_.AskCredentials(owner, text)) {
            auth.setUser(answer->user);
            auth.setPassword(answer->password);
            return;
        }
        refusedSignIns_.insert(site);
    }
    auth = QAuthenticator(); // cancelled: the server's own refusal is shown
}

void PageBoxes::NewDocument() {
    script_.Reset();
}

void PageBoxes::UserActed() {
    refusedSignIns_.clear();
}
