#include "platform/widgets/Errors.h"

#include "platform/widgets/Dialogs.h"
#include "platform/widgets/SystemCalls.h"

QString ErrorBoxText(const QString& message) {
    if (!message.isEmpty() && message.back() > QLatin1Char('.')) {
        return message + QLatin1Char('.');
    }
    return message;
}

namespace {
// A fact of the process, not of a window set: the guard every handler runs through, the exit and the signal
// handler's path all read it, and none of them has a window set at hand.
bool processEnding = false;
} // namespace

void MarkProcessEnding() noexcept {
    processEnding = true;
}

bool IsProcessEnding() noexcept {
    return processEnding;
}

void RunGuarded(Dialogs& dialogs, const std::function<void()>& handler) noexcept {
    if (processEnding) {
        return;
    }
    try {
        try {
            handler();
        } catch (const ProcessEnded&) {
        } catch (const std::exception& e) {
            dialogs.ShowError(ErrorBoxText(QString::fromUtf8(e.what())));
        } catch (...) {
            dialogs.ShowError(ErrorBoxText(QStringLiteral("Unknown exception")));
        }
    } catch (...) {
        // The error box itself failed (out of memory, say): nothing sensible is left to show.
    }
}
