// The engine's own limit for the start-up benchmark: a bare program that opens the three question-bank pages
// in three Qt WebEngine views on a persistent profile with the program's engine settings, and nothing else.
//   ZARNIK_TIKU_HOST=host:port bare_panes

#include "pages/ServerPages.h"
#include "platform/webengine/EngineSetup.h"

#include <QApplication>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

int main(int argc, char* argv[]) {
    PrepareBrowserEngine();
    QApplication app(argc, argv);
    QWebEngineProfile profile(QStringLiteral("bare-panes"));
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    const QString query = QStringLiteral("?kaoshi=%C3%F1%B7%A8&ksbh=7&HZSID=3");
    for (const char* page : {"soft_up.asp", "soft_left.asp", "soft_MyUser.asp"}) {
        auto* view = new QWebEngineView;
        view->setPage(new QWebEnginePage(&profile, view));
        layout->addWidget(view);
        view->load(QUrl(QString::fromStdString(pages::Address(page)) + query));
    }
    window.resize(1280, 800);
    window.show();
    return QApplication::exec();
}
