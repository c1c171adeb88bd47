#include "platform/webengine/Downloads.h"

#include "platform/webengine/DownloadOrigin.h"

#include "platform/browser/DownloadRules.h"
#include "platform/webengine/EnginePage.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/Errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLoggingCategory>
#include <QProgressBar>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QStandardPaths>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebEngineDownloadRequest>
#include <QWebEngineProfile>
#include <QWebEngineView>

Q_LOGGING_CATEGORY(lcDownloads, "zarnik.engine.downloads")

namespace downloads {

namespace {

// A stop is put in words by the engine's reason code (download_rules::ReasonText): each code the engine names
// must still be the one those words were written for. (31, 38, 39, 41 and 50 come from the browser beneath
// and have no name in the engine.)
constexpr bool Coded(QWebEngineDownloadRequest::DownloadInterruptReason reason, int code) {
    return static_cast<int>(reason) == code;
}
using Stop = QWebEngineDownloadRequest;
static_assert(Coded(Stop::NoReason, 0) && Coded(Stop::FileFailed, 1) && Coded(Stop::FileAccessDenied, 2) &&
              Coded(Stop::FileNoSpace, 3) && Coded(Stop::FileNameTooLong, 5) &&
              Coded(Stop::FileTooLarge, 6) && Coded(Stop::FileVirusInfected, 7) &&
              Coded(Stop::FileTransientError, 10) && Coded(Stop::FileBlocked, 11) &&
              Coded(Stop::FileSecurityCheckFailed, 12) && Coded(Stop::FileTooShort, 13) &&
              Coded(Stop::FileHashMismatch, 14));
static_assert(Coded(Stop::NetworkFailed, 20) && Coded(Stop::NetworkTimeout, 21) &&
              Coded(Stop::NetworkDisconnected, 22) && Coded(Stop::NetworkServerDown, 23) &&
              Coded(Stop::NetworkInvalidRequest, 24));
static_assert(Coded(Stop::ServerFailed, 30) && Coded(Stop::ServerBadContent, 33) &&
              Coded(Stop::ServerUnauthorized, 34) && Coded(Stop::ServerCertProblem, 35) &&
              Coded(Stop::ServerForbidden, 36) && Coded(Stop::ServerUnreachable, 37) &&
              Coded(Stop::UserCanceled, 40));

// The engine reports a stop and, for a network failure, starts again by itself at once (five times at
// most); a stop that lasts this long is the user's to decide.
constexpr int kSettleMs = 1000;

// Progress of one file, with a cancel button.
class ProgressWindow final : public QWidget {
public:
    ProgressWindow(const QString& path, QWidget* owner) : QWidget(owner, Qt::Dialog) {
        setObjectName(QStringLiteral("DownloadProgress"));
        setAttribute(Qt::WA_DeleteOnClose);
        setWindowTitle(ApplicationTitle());
        auto* layout = new QVBoxLayout(this);
        state_ = new QLabel(QStringLiteral("正在下载：%1").arg(QDir::toNativeSeparators(path)));
        state_->setTextFormat(Qt::PlainText);
        layout->addWidget(state_);
        bar_ = new QProgressBar;
        bar_->setObjectName(QStringLiteral("DownloadBar"));
        layout->addWidget(bar_);
        auto* row = new QHBoxLayout;
        row->addStretch();
        cancel_ = new QPushButton(QStringLiteral("取消"));
        cancel_->setObjectName(QStringLiteral("DownloadCancel"));
        row->addWidget(cancel_);
        layout->addLayout(row);
        resize(420, sizeHint().height());
    }

    QPushButton* Cancel() const { return cancel_; }
    void Progress(qint64 received, qint64 total) {
        bar_->setRange(0, total > 0 ? 1000 : 0);
        if (total > 0) {
            bar_->setValue(static_cast<int>(std::min(received, total) * 1000 / total));
        }
    }
    void Say(const QString& text) { state_->setText(text); }

private:
    QLabel* state_;
    QProgressBar* bar_;
    QPushButton* cancel_;
};

} // namespace

// One file the user agreed to save, followed through every request the engine makes for it.
class Transfer final : public QObject {
public:
    Transfer(const QString& path, QWidget* owner, Dialogs& dialogs, std::function<void()> ended)
        : path_(path), owner_(owner), dialogs_(dialogs), ended_(std::move(ended)),
          window_(new ProgressWindow(path, owner)) {
        connect(window_->Cancel(), &QPushButton::clicked, this, [this] { GiveUp(); });
        window_->show();
    }

    ~Transfer() override {
        if (window_) {
            window_->close();
        }
    }

    // Takes over `request`, the first for the file or one the engine made for it again.
    void Follow(QWebEngineDownloadRequest* request) {
        if (request_) {
            disconnect(request_, nullptr, this, nullptr);
        }
        request_ = request;
        const QFileInfo target(path_);
        request->setDownloadDirectory(target.absolutePath());
        request->setDownloadFileName(target.fileName());
        request->accept();
        connect(request, &QWebEngineDownloadRequest::receivedBytesChanged, this, [this] { Progress(); });
        connect(request, &QWebEngineDownloadRequest::totalBytesChanged, this, [this] { Progress(); });
        connect(request, &QWebEngineDownloadRequest::stateChanged, this, [this] { StateChanged(); });
        StateChanged();
    }

    bool Receiving() const {
        return request_ && request_->state() == QWebEngineDownloadRequest::DownloadInProgress;
    }

    // The process ends: the file stops where it is, and its partial file goes.
    void Abandon() {
        if (request_) {
            disconnect(request_, nullptr, this, nullptr);
            request_->cancel();
        }
        RemovePartial();
    }

private:
    void Progress() {
        if (request_ && window_) {
            window_->Progress(request_->receivedBytes(), request_->totalBytes());
        }
    }

    void StateChanged() {
        if (!request_) {
            return;
        }
        switch (request_->state()) {
        case QWebEngineDownloadRequest::DownloadRequested:
            break;
        case QWebEngineDownloadRequest::DownloadInProgress:
            if (window_) {
                window_->Say(QStringLiteral("正在下载：%1").arg(QDir::toNativeSeparators(path_)));
            }
            break;
        case QWebEngineDownloadRequest::DownloadCompleted:
            End();
            dialogs_.ShowMessage(QStringLiteral("下载完成：%1").arg(QDir::toNativeSeparators(path_)));
            break;
        case QWebEngineDownloadRequest::DownloadCancelled:
            RemovePartial();
            End();
            break;
        case QWebEngineDownloadRequest::DownloadInterrupted:
            if (window_) {
                window_->Say(QStringLiteral("下载中断：%1").arg(Reason()));
            }
            // Not from inside the engine's report: the engine may be starting the file again right now.
            QTimer::singleShot(kSettleMs, this, [this, request = request_] {
                if (request == request_) {
                    Interrupted();
                }
            });
            break;
        }
    }

    QString Reason() const {
        return download_rules::ReasonText(static_cast<int>(request_->interruptReason()));
    }

    void Interrupted() {
        if (asking_ || !request_ || request_->state() != QWebEngineDownloadRequest::DownloadInterrupted) {
            return;
        }
        const QString text =
            QStringLiteral("下载失败：%1\n%2").arg(Reason(), QDir::toNativeSeparators(path_));
        qCInfo(lcDownloads) << "a download stopped, reason" << static_cast<int>(request_->interruptReason());
        if (request_->isFinished()) {
            // The engine cannot take it up again.
            GiveUp();
            dialogs_.ShowMessage(text);
            return;
        }
        bool retry = false;
        {
            const QScopedValueRollback<bool> asking(asking_, true);
            retry = dialogs_.AskRetry(owner_, text);
        }
        if (!request_) {
            return;
        }
        if (!retry) {
            GiveUp();
        } else if (request_->state() == QWebEngineDownloadRequest::DownloadInterrupted) {
            request_->resume();
        }
    }

    // The user gave up: the file stops as at the process's end, and its window goes.
    void GiveUp() {
        Abandon();
        End();
    }

    // The engine writes into the file's name with ".download" added and renames it when the file is whole;
    // a stopped file's part stays for a retry until the user gives up.
    void RemovePartial() {
        const QString partial = path_ + QStringLiteral(".download");
        if (QFile::exists(partial) && !QFile::remove(partial)) {
            qCWarning(lcDownloads) << "a partial download could not be removed:" << partial;
        }
    }

    void End() {
        if (request_) {
            disconnect(request_, nullptr, this, nullptr);
        }
        request_ = nullptr;
        if (window_) {
            window_->close();
        }
        if (ended_) {
            // Last: it lets go of this object.
            std::exchange(ended_, nullptr)();
        }
    }

    const QString path_;
    QPointer<QWidget> owner_;
    Dialogs& dialogs_;
    std::function<void()> ended_;
    QPointer<ProgressWindow> window_;
    QPointer<QWebEngineDownloadRequest> request_;
    bool asking_ = false;
};

Downloads::Downloads(QWebEngineProfile& profile, Dialogs& dialogs) : QObject(&profile), dialogs_(dialogs) {
    connect(&profile, &QWebEngineProfile::downloadRequested, this,
            [this](QWebEngineDownloadRequest* request) { Requested(request); });
}

Downloads::~Downloads() {
    for (const auto& transfer : std::as_const(transfers_)) {
        delete transfer.data();
    }
}

bool Downloads::Running() const {
    for (const auto& transfer : transfers_) {
        if (transfer && transfer->Receiving()) {
            return true;
        }
    }
    return false;
}

void Downloads::Abandon() {
    for (const auto& transfer : std::as_const(transfers_)) {
        if (transfer) {
            transfer->Abandon();
        }
    }
}

void Downloads::Ended(quint32 id) {
    if (Transfer* transfer = transfers_.take(id)) {
        transfer->deleteLater();
    }
}

void Downloads::Requested(QWebEngineDownloadRequest* request) {
    // The engine asks again for a file it starts over after a failure: it goes on where the user said.
    if (const auto known = transfers_.value(request->id())) {
        known->Follow(request);
        return;
    }
    if (IsProcessEnding()) {
        request->cancel(); // nobody is left to ask
        return;
    }
    if (asking_) {
        qCInfo(lcDownloads) << "a file offered while another save dialog was open was refused";
        request->cancel();
        return;
    }
    const QScopedValueRollback<bool> asking(asking_, true);
    QPointer<QWebEngineDownloadRequest> guard(request);
    QWebEnginePage* origin = DownloadOrigin(*request);
    auto* page = qobject_cast<EnginePage*>(origin);
    QWidget* view = origin ? QWebEngineView::forPage(origin) : nullptr;
    // The window may close while the user is asked (a page that closes its own window, or one closed while
    // the user is asked about the page's files): its file still goes where the user says, with a progress
    // window of its own.
    const QPointer<QWidget> owner = view ? view->window() : nullptr;
    if (page && !MayAskWhereToSave(*page, owner)) {
        if (guard) {
            request->cancel();
        }
        return;
    }
    const QString folder = download_rules::StartFolder(
        QStandardPaths::writableLocation(QStandardPaths::DownloadLocation), QDir::homePath());
    // The server's name is only a suggestion: it never picks the folder, and the dialog asks before the
    // name the user accepts replaces a file.
    const QString name = download_rules::SafeFileName(request->suggestedFileName());
    const QString path = dialogs_.AskSaveFileName(owner, QDir(folder).filePath(name), QString());
    if (!guard) {
        return;
    }
    if (path.isEmpty()) {
        request->cancel();
        return;
    }
    const quint32 id = request->id();
    auto* transfer =
        new Transfer(QFileInfo(path).absoluteFilePath(), owner, dialogs_, [this, id] { Ended(id); });
    transfers_.insert(id, transfer);
    transfer->Follow(request);
}

bool Downloads::MayAskWhereToSave(EnginePage& page, QWidget* owner) {
    const QObject* key = &page;
    if (!permits_.contains(key)) {
        // Another document in the page starts its files afresh; the page takes its permit along when it goes.
        connect(&page, &EnginePage::PageLoaded, this, [this, key](const QUrl&, bool ok) {
            if (const auto permit = permits_.find(key); ok && permit != permits_.end()) {
                permit->Reset();
            }
        });
        connect(&page, &QObject::destroyed, this, [this, key] { permits_.remove(key); });
    }
    download_rules::Permit& permit = permits_[key];
    using Next = download_rules::Permit::Next;
    switch (permit.Request()) {
    case Next::AskWhere:
        break;
    case Next::Refuse:
        qCInfo(lcDownloads) << "a file the page offered was refused: the user allowed the page one file";
        return false;
    case Next::AskSeveralFirst: {
        const bool allowed =
            dialogs_.Confirm(owner, QStringLiteral("此网页想要下载多个文件。\n\n是否允许？"), nullptr);
        // The page may have gone while the user was asked.
        if (!permits_.contains(key)) {
            return false;
        }
        permits_[key].SeveralAnswered(allowed);
        if (!allowed) {
            return false;
        }
        break;
    }
    }
    permits_[key].Asked();
    return true;
}

} // namespace downloads
