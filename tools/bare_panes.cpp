// The engine's own limit for the start-up benchmark: a bare program that opens the three question-bank pages
// in three Qt WebEngine views on a persistent profile with the program's engine settings, and nothing else.
// The views stand where the main window puts its panes on a 1280×800 screen, at the same sizes: how long a
// page takes to lay out and paint, and so to reach its load event, depends on the size it is shown at.
//   ZARNIK_TIKU_HOST=host:port bare_panes

#include "pages/ServerPages.h"
#include "platform/webengine/EngineSetup.h"

#include <QApplication>
#include <QRect>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

int main(int argc, char* argv[]) {
    PrepareBrowserEngine();
    QApplication app(argc, argv);
    QWebEngineProfile profile(QStringLiteral("bare-panes"));
    QWidget window;
    const QString query = QStringLiteral("?kaoshi=%C3%F1%B7%A8&ksbh=7&HZSID=3");
    const struct {
        const char* page;
        QRect place;
    } panes[] = {
        {"soft_up.asp", QRect(2, 25, 1276, 77)},         // the header strip
        {"soft_left.asp", QRect(2, 106, 136, 670)},      // the category list
        {"soft_MyUser.asp", QRect(142, 106, 1136, 670)}, // the content pane
    };
    for (const auto& pane : panes) {
        auto* view = new QWebEngineView(&window);
        view->setPage(new QWebEnginePage(&profile, view));
        view->setGeometry(pane.place);
        view->load(QUrl(QString::fromStdString(pages::Address(pane.page)) + query));
    }
    window.resize(1280, 800);
    window.show();
    return QApplication::exec();
}
