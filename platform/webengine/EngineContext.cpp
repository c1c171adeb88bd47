#include "platform/webengine/EngineContext.h"

#include "platform/webengine/Cancelled.h"
#include "platform/webengine/CookieKeeper.h"
#include "platform/webengine/Downloads.h"
#include "platform/webengine/EngineLog.h"
#include "platform/webengine/EnginePage.h"
#include "platform/webengine/ZoomMemory.h"
#include "platform/widgets/Errors.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPointer>
#include <QStandardPaths>
#include <QThread>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWidget>

namespace {

// Whether the process still has a file open under `folder`.
bool HoldsFilesUnder(const QString& folder) {
    const QFileInfoList fds = QDir(QStringLiteral("/proc/self/fd"))
                                  .entryInfoList(QDir::Files | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& fd : fds) {
        if (fd.symLinkTarget().startsWith(folder)) {
            return true;
        }
    }
    return false;
}

} // namespace

EngineContext::EngineContext(Dialogs& dialogs)
    // The profile goes with the application object unless Close() took it first.
    : dialogs_(dialogs),
      profile_(new QWebEngineProfile(QStringLiteral("zarnik"), QCoreApplication::instance())) {
    profile_->setPersistentCookiesPolicy(QWebEngineProfile::AllowPersistentCookies);
    profile_->setHttpCacheType(QWebEngineProfile::DiskHttpCache);
    HandleCancelledScheme(*profile_);
    downloads_ = new downloads::Downloads(*profile_, dialogs_);
    KeepCookiesWithinBudget(*profile_);
    zoom_ = new ZoomMemory(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation),
                           QCoreApplication::instance());
}

EngineContext::~EngineContext() = default;

PageShared EngineContext::ForPages() {
    return PageShared{profile_, dialogs_, [this] { return OpenWindow(); }};
}

bool EngineContext::Downloading() const {
    return profile_ && downloads_->Running();
}

void EngineContext::Close() {
    MarkProcessEnding();
    opener_ = nullptr;
    zoom_->Flush();
    if (!profile_) {
        return;
    }
    downloads_->Abandon();
    const QString storage = profile_->persistentStoragePath() + QLatin1Char('/');
    // Pages first: the engine keeps a profile alive while a page uses it.
    QList<QPointer<QWebEnginePage>> pages;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        for (QWebEnginePage* page : window->findChildren<QWebEnginePage*>()) {
            pages.append(page);
        }
    }
    for (const auto& page : pages) {
        delete page.data();
    }
    delete profile_;
    profile_ = nullptr;
    // The engine closes its stores on threads of its own; their files closing is the sign the data is on
    // disk. A few milliseconds as a rule; never more than two seconds.
    QElapsedTimer waited;
    waited.start();
    while (HoldsFilesUnder(storage)) {
        if (waited.elapsed() >= 2000) {
            qCWarning(lcEngine, "the engine's profile was still writing after 2 s; the process ends anyway");
            break;
        }
        // The engine's own tasks still run; the user's input waits for no one any more.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 5);
        QThread::msleep(2);
    }
}
