#include "platform/webengine/Downloads.h"

#include "platform/Dialogs.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>
#include <QWebEngineDownloadRequest>
#include <QWebEngineProfile>
#include <QWebEngineView>

namespace downloads {
namespace {

// Progress of one download, with a cancel button; it closes itself when the download ends.
class ProgressWindow final : public QWidget {
public:
    ProgressWindow(QWebEngineDownloadRequest& download, Dialogs& dialogs, QWidget* owner)
        : QWidget(owner, Qt::Dialog) {
        setObjectName(QStringLiteral("DownloadProgress"));
        setAttribute(Qt::WA_DeleteOnClose);
        setWindowTitle(ApplicationTitle());
        const QString path = QDir(download.downloadDirectory()).filePath(download.downloadFileName());
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(new QLabel(QStringLiteral("正在下载：%1").arg(QDir::toNativeSeparators(path))));
        auto* bar = new QProgressBar;
        bar->setObjectName(QStringLiteral("DownloadBar"));
        layout->addWidget(bar);
        auto* row = new QHBoxLayout;
        row->addStretch();
        auto* cancel = new QPushButton(QStringLiteral("取消"));
        cancel->setObjectName(QStringLiteral("DownloadCancel"));
        row->addWidget(cancel);
        layout->addLayout(row);
        resize(420, sizeHint().height());

        connect(cancel, &QPushButton::clicked, &download, &QWebEngineDownloadRequest::cancel);
        connect(&download, &QWebEngineDownloadRequest::receivedBytesChanged, bar, [bar, &download] {
            const qint64 total = download.totalBytes();
            bar->setRange(0, total > 0 ? 1000 : 0);
            if (total > 0) {
                bar->setValue(static_cast<int>(download.receivedBytes() * 1000 / total));
            }
        });
        connect(
            &download, &QWebEngineDownloadRequest::isFinishedChanged, this,
            [this, &download, &dialogs, path] {
                if (!download.isFinished()) {
                    return;
                }
                close();
                switch (download.state()) {
                case QWebEngineDownloadRequest::DownloadCompleted:
                    dialogs.ShowMessage(QStringLiteral("下载完成：%1").arg(QDir::toNativeSeparators(path)));
                    break;
                case QWebEngineDownloadRequest::DownloadCancelled:
                    break;
                default:
                    dialogs.ShowMessage(QStringLiteral("下载失败：%1").arg(download.interruptReasonString()));
                    break;
                }
            });
    }
};

} // namespace

void Handle(QWebEngineProfile& profile, Dialogs& dialogs) {
    QObject::connect(&profile, &QWebEngineProfile::downloadRequested, &profile,
                     [&dialogs](QWebEngineDownloadRequest* download) {
                         QWidget* view =
                             download->page() ? QWebEngineView::forPage(download->page()) : nullptr;
                         QWidget* owner = view ? view->window() : nullptr;
                         const QString folder =
                             QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
                         const QString path = dialogs.AskSaveFileName(
                             owner, QDir(folder).filePath(download->suggestedFileName()), QString());
                         if (path.isEmpty()) {
                             download->cancel();
                             return;
                         }
                         const QFileInfo target(path);
                         download->setDownloadDirectory(target.absolutePath());
                         download->setDownloadFileName(target.fileName());
                         download->accept();
                         (new ProgressWindow(*download, dialogs, owner))->show();
                     });
}

} // namespace downloads
