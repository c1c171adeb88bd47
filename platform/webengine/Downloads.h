#pragma once

#include "platform/browser/DownloadRules.h"

#include <QHash>
#include <QObject>
#include <QPointer>

class Dialogs;
class EnginePage;
class QWebEngineDownloadRequest;
class QWebEngineProfile;
class QWidget;

namespace downloads {

class Transfer;

// Files the panes' pages offer, saved where the user says: the save dialog starts in the downloads folder,
// or in the home folder where there is none, under the server's name. One save dialog at a time; a page's
// second file waits for the user to allow the page several. Each file has one progress window for its whole
// life, the engine's own retries included; a file that stops is reported with its reason, to be tried again
// or given up, and the partial file goes when the user gives up and when the process ends.
class Downloads final : public QObject {
public:
    Downloads(QWebEngineProfile& profile, Dialogs& dialogs);
    ~Downloads() override;

    // Whether a file is being received.
    bool Running() const;
    // The process ends: every file under way stops, and what it left half written goes.
    void Abandon();

private:
    void Requested(QWebEngineDownloadRequest* request);
    // A file `page` offers: whether the user is to be asked where to save it. From the document's second
    // file on, the user is first asked, once, whether the page may download several files.
    bool MayAskWhereToSave(EnginePage& page, QWidget* owner);
    void Ended(quint32 id);

    Dialogs& dialogs_;
    bool asking_ = false;
    QHash<quint32, QPointer<Transfer>> transfers_;
    // Each page's permit for its current document, kept while the page lives.
    QHash<const QObject*, download_rules::Permit> permits_;
};

} // namespace downloads
