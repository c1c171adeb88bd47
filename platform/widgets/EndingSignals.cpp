#include "platform/widgets/EndingSignals.h"

#include <QLoggingCategory>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <exception>
#include <fcntl.h>
#include <unistd.h>

// Its note of an ending is information, off unless asked for: Ctrl+C leaves the terminal as it was.
Q_LOGGING_CATEGORY(lcSignals, "zarnik.system.signals", QtWarningMsg)

namespace {

int wakePipe[2] = {-1, -1};

// The longest the event loop may take to run the ending before SIGALRM's default action ends the process.
constexpr unsigned kLoopAnswerSeconds = 10;

extern "C" void OnEndingSignal(int number) {
    const int saved = errno;
    ::alarm(kLoopAnswerSeconds);
    const auto byte = static_cast<unsigned char>(number);
    // A full pipe already holds a wake-up: nothing is lost by dropping this one.
    [[maybe_unused]] const ssize_t written = ::write(wakePipe[1], &byte, 1);
    errno = saved;
}

} // namespace

void EndOnSignals(std::function<void()> end) {
    if (wakePipe[0] >= 0 || ::pipe2(wakePipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        qCWarning(lcSignals) << "signals end the process without the close";
        return;
    }
    auto* notifier = new QSocketNotifier(wakePipe[0], QSocketNotifier::Read);
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [notifier, end = std::move(end)] {
        unsigned char byte = 0;
        while (::read(wakePipe[0], &byte, 1) == 1) {
        }
        notifier->setEnabled(false); // the ending runs once, whatever arrives meanwhile
        qCInfo(lcSignals) << "ending on signal" << byte;
        // A failure during the ending still ends the process (the user asked for it), but not as a clean
        // end: the log says what failed and the exit status says that something did.
        try {
            end();
        } catch (const std::exception& e) {
            qCCritical(lcSignals, "the ending on signal %d failed: %s", byte, e.what());
            ::_exit(1);
        } catch (...) {
            qCCritical(lcSignals, "the ending on signal %d failed", byte);
            ::_exit(1);
        }
    });
    struct sigaction action {};
    action.sa_handler = OnEndingSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGHUP, &action, nullptr);
    // Ctrl+C in the terminal the program was started from: the user ends it, as by the close.
    ::sigaction(SIGINT, &action, nullptr);
}
