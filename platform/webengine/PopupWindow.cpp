#include "platform/webengine/PopupWindow.h"

#include "platform/webengine/EngineContext.h"
#include "platform/webengine/EnginePage.h"
#include "platform/webengine/PaneView.h"
#include "platform/webengine/PopupBar.h"
#include "platform/widgets/Dialogs.h"

#include <QVBoxLayout>

PopupWindow::PopupWindow(EngineContext& engine)
    : QWidget(nullptr, Qt::Window), view_(new PaneView(engine, true, this)),
      page_(new EnginePage(
          engine.ForPages(),
          [](const QUrl&, QWebEnginePage::NavigationType, bool, const QString&) { return true; }, view_)) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(ApplicationTitle());
    resize(900, 640);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_);
    view_->setPage(page_);
    new PopupBar(*view_, *page_, engine);
    connect(page_, &QWebEnginePage::titleChanged, this,
            [this](const QString& title) { setWindowTitle(title.isEmpty() ? ApplicationTitle() : title); });
    connect(page_, &QWebEnginePage::windowCloseRequested, this, &QWidget::close);
}
