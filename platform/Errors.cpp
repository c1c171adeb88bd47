#include "platform/Errors.h"

#include "platform/Dialogs.h"
#include "platform/SystemCalls.h"

QString ErrorBoxText(const QString& message) {
    if (!message.isEmpty() && message.back() > QLatin1Char('.')) {
        return message + QLatin1Char('.');
    }
    return message;
}

namespace {
bool processEnding = false;
}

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
