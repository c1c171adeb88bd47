#include "platform/webengine/Printing.h"

#include "platform/basics/DownloadRules.h"
#include "platform/widgets/Dialogs.h"

#include <QDir>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <utility>

namespace printing {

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
    auto* printer = new QPrinter(QPrinter::HighResolution);
    if (!dialogs.AskPrinter(owner, *printer)) {
        delete printer;
        done();
        return;
    }
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = QObject::connect(&view, &QWebEngineView::printFinished, &view,
                                   [&dialogs, printer, connection, done = std::move(done)](bool ok) {
                                       QObject::disconnect(*connection);
                                       done();
                                       delete printer;
                                       if (!ok) {
                                           dialogs.ShowMessage(QStringLiteral("打印失败。"));
                                       }
                                   });
    view.print(printer);
}

} // namespace printing
