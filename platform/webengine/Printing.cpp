#include "platform/webengine/Printing.h"

#include "platform/browser/DownloadRules.h"
#include "platform/webengine/EngineLog.h"
#include "platform/widgets/Dialogs.h"

#include <QDir>
#include <QPointer>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <memory>
#include <utility>

namespace printing {

namespace {

// A print on the system's printer. The engine draws into the printer until it reports the end, which it
// never does when the view goes first: the job goes with the view then, after the view let go of the
// printer, and tells `done` itself. It does not when the page went before it: what waited for the print
// went with the page.
class PrinterJob final : public QObject {
public:
    PrinterJob(QWebEngineView& view, Dialogs& dialogs, std::function<void()> done,
               std::unique_ptr<QPrinter> printer)
        : QObject(&view), page_(view.page()), dialogs_(dialogs), done_(std::move(done)),
          printer_(std::move(printer)) {
        QObject::connect(&view, &QWebEngineView::printFinished, this, [this](bool ok) {
            Finish();
            if (!ok) {
                dialogs_.ShowMessage(QStringLiteral("打印失败。"));
            }
            deleteLater();
        });
    }
    ~PrinterJob() override {
        if (done_) {
            qCWarning(lcEngine) << "the view went before its print ended";
            if (page_) {
                Finish();
            }
        }
    }
    PrinterJob(const PrinterJob&) = delete;
    PrinterJob& operator=(const PrinterJob&) = delete;

    QPrinter& Printer() { return *printer_; }

private:
    void Finish() {
        if (auto done = std::exchange(done_, nullptr)) {
            done();
        }
    }

    QPointer<QWebEnginePage> page_;
    Dialogs& dialogs_;
    std::function<void()> done_;
    std::unique_ptr<QPrinter> printer_;
};

} // namespace

void Print(QWebEngineView& view, Dialogs& dialogs, std::function<void()> done) {
    QWidget* owner = view.window();
    QWebEnginePage* page = view.page();
    if (QPrinterInfo::availablePrinters().isEmpty()) {
        QString name = page->title().trimmed();
        name.replace(QRegularExpression(QStringLiteral("[/\\\\:*?\"<>|]")), QStringLiteral("_"));
        const QString suggested =
            QDir(download_rules::StartFolder(
                     QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation), QDir::homePath()))
                .filePath((name.isEmpty() ? QStringLiteral("page") : name) + QStringLiteral(".pdf"));
        const QString path = dialogs.AskSaveFileName(owner, suggested, QStringLiteral("PDF (*.pdf)"));
        if (path.isEmpty()) {
            done();
            return;
        }
        auto connection = std::make_shared<QMetaObject::Connection>();
        *connection =
            QObject::connect(page, &QWebEnginePage::pdfPrintingFinished, page,
                             [&dialogs, connection, done = std::move(done)](const QString& file, bool ok) {
                                 QObject::disconnect(*connection);
                                 done();
                                 if (!ok) {
                                     dialogs.ShowMessage(QStringLiteral("打印失败：无法写入 %1").arg(file));
                                 }
                             });
        page->printToPdf(path);
        return;
    }
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (!dialogs.AskPrinter(owner, *printer)) {
        done();
        return;
    }
    auto* job = new PrinterJob(view, dialogs, std::move(done), std::move(printer));
    view.print(&job->Printer());
}

} // namespace printing
