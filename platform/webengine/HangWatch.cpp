#include "platform/webengine/HangWatch.h"

#include "platform/webengine/EnginePage.h"

#include <QTimer>
#include <QWebEngineScript>

HangWatch::HangWatch(EnginePage& page) : QObject(&page), page_(page), timer_(new QTimer(this)) {
    timer_->setInterval(kAskEveryMs);
    connect(timer_, &QTimer::timeout, this, &HangWatch::Tick);
    timer_->start();
    // An answer from a document that has gone away never comes; the engine drops the question with it.
    connect(&page_, &QWebEnginePage::loadStarted, this, &HangWatch::Forget);
    connect(&page_, &QWebEnginePage::urlChanged, this, &HangWatch::Forget);
    connect(&page_, &QWebEnginePage::renderProcessTerminated, this, &HangWatch::Forget);
    connect(&page_, &QWebEnginePage::renderProcessPidChanged, this, &HangWatch::Forget);
}

void HangWatch::Forget() {
    ++generation_;
    asking_ = false;
}

void HangWatch::Tick() {
    if (userWaits_ > 0 || page_.renderProcessPid() <= 0) {
        Forget();
        return;
    }
    if (asking_) {
        if (askedAt_.elapsed() >= kHungAfterMs) {
            Forget();
            Q_EMIT Hung();
        }
        return;
    }
    asking_ = true;
    askedAt_.start();
    page_.RunScript(QStringLiteral("0"), QWebEngineScript::ApplicationWorld,
                    [this, generation = generation_](const QVariant&) {
                        if (generation == generation_) {
                            asking_ = false;
                        }
                    });
}

HangWatch::UserWait::UserWait(HangWatch& watch) : watch_(watch) {
    ++watch_.userWaits_;
    watch_.Forget();
}

HangWatch::UserWait::~UserWait() {
    --watch_.userWaits_;
    watch_.Forget();
}
