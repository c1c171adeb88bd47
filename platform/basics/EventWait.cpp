#include "platform/basics/EventWait.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>

#include <algorithm>

#include <cerrno>
#include <poll.h>

namespace event_wait {
namespace {

bool OnGuiThread() {
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

bool Poll(int fd, Direction direction, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd p{fd, static_cast<short>(direction == Direction::Read ? POLLIN : POLLOUT), 0};
        const int rc = ::poll(&p, 1, static_cast<int>(std::clamp<long long>(left.count(), 0, 1 << 30)));
        if (rc > 0) {
            return true;
        }
        if (rc == 0) {
            return false;
        }
        if (errno != EINTR) {
            return true; // let the caller's own read or write report the error
        }
    }
}

} // namespace

bool ForSocket(int fd, Direction direction, std::chrono::milliseconds limit) {
    if (!OnGuiThread()) {
        return Poll(fd, direction, limit);
    }
    // Already ready: no need to spin the loop at all.
    if (Poll(fd, direction, std::chrono::milliseconds(0))) {
        return true;
    }
    QEventLoop loop;
    QSocketNotifier notifier(static_cast<qintptr>(fd),
                             direction == Direction::Read ? QSocketNotifier::Read : QSocketNotifier::Write);
    bool ready = false;
    QObject::connect(&notifier, &QSocketNotifier::activated, &loop, [&] {
        ready = true;
        loop.quit();
    });
    QTimer timer;
    timer.setSingleShot(true);
    timer.setTimerType(Qt::CoarseTimer);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    timer.start(static_cast<int>(std::clamp<long long>(limit.count(), 0, 1 << 30)));
    loop.exec();
    return ready;
}

} // namespace event_wait
