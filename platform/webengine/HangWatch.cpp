#include "platform/webengine/HangWatch.h"

#include "platform/webengine/EngineHold.h"
#include "platform/webengine/PageHost.h"

#include <QFile>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineScript>

#include <utility>

HangWatch::HangWatch(PageHost& page) : QObject(&page.Page()), page_(page), timer_(new QTimer(this)) {
    timer_->setInterval(kAskEveryMs);
    connect(timer_, &QTimer::timeout, this, &HangWatch::Tick);
    timer_->start();
    // An answer from a document that has gone away never comes; the engine drops the question with it. A
    // move within the document (its fragment, its history entry) keeps the document, and the answer comes:
    // such a move says nothing about whether the page is busy.
    connect(&page_.Page(), &QWebEnginePage::loadStarted, this, &HangWatch::Forget);
    connect(&page_.Page(), &QWebEnginePage::renderProcessTerminated, this, &HangWatch::Forget);
    connect(&page_.Page(), &QWebEnginePage::renderProcessPidChanged, this, &HangWatch::Forget);
}

void HangWatch::Forget() {
    ++generation_;
    asking_ = false;
    slowTicks_ = 0;
    Withdraw();
}

void HangWatch::TookAnswer(int generation) {
    if (generation != generation_) {
        return;
    }
    asking_ = false;
    if (ticksAsking_ * kAskEveryMs >= kSlowAnswerMs) {
        slowTicks_ += ticksAsking_;
        return;
    }
    slowTicks_ = 0;
    Withdraw();
}

void HangWatch::Withdraw() {
    if (std::exchange(userAsked_, false)) {
        Q_EMIT Answered();
    }
}

void HangWatch::KeepWaiting() {
    userAsked_ = false;
    ticksAsking_ = 0;
    slowTicks_ = 0;
}

void HangWatch::StopPage() {
    userAsked_ = false;
    Forget();
    Q_EMIT Hung();
}

namespace {

// Whether the process is gone: no longer there, or ended and not yet collected by its parent.
bool Gone(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) {
        return true;
    }
    const QByteArray line = stat.read(512);
    const qsizetype close = line.lastIndexOf(')');
    return close < 0 || line.mid(close + 2, 1) == "Z" || line.mid(close + 2, 1) == "X";
}

} // namespace

void HangWatch::Tick() {
    if (userWaits_ > 0) {
        Forget();
        if (waitingPid_ > 0 && Gone(waitingPid_)) {
            waitingPid_ = 0;
            Q_EMIT GoneWhileWaiting();
        }
        return;
    }
    if (EngineHold::Held()) {
        // No answer gets through while the box is open; once it closes, the page has a whole while again.
        ticksAsking_ = 0;
        slowTicks_ = 0;
        return;
    }
    if (page_.Page().renderProcessPid() <= 0) {
        Forget();
        return;
    }
    if (asking_) {
        // Counted in the watch's own ticks, not by the clock: when the program itself was held up, its ticks
        // were too, and the page's answer may be waiting behind them.
        ++ticksAsking_;
        if (!userAsked_ && (slowTicks_ + ticksAsking_) * kAskEveryMs >= kUnansweredAfterMs) {
            userAsked_ = true;
            Q_EMIT Unanswered();
        }
        return;
    }
    asking_ = true;
    ticksAsking_ = 0;
    page_.RunScript(QStringLiteral("0"), QWebEngineScript::ApplicationWorld,
                    [this, generation = generation_](const QVariant&) { TookAnswer(generation); });
}

HangWatch::UserWait::UserWait(HangWatch& watch) : watch_(watch) {
    if (watch_.userWaits_++ == 0) {
        watch_.waitingPid_ = watch_.page_.Page().renderProcessPid();
        // Looked at more often than it is asked: the user is looking at a box that may be dead.
        watch_.timer_->setInterval(kLookWhileWaitingMs);
    }
    watch_.Forget();
}

HangWatch::UserWait::~UserWait() {
    if (--watch_.userWaits_ == 0) {
        watch_.waitingPid_ = 0;
        watch_.timer_->setInterval(kAskEveryMs);
    }
    watch_.Forget();
}
