#include "tests/support/Fakes.h"

#include <QWidget>
#include <stdexcept>

void RecordingSystemCalls::AnimateHideToCentre(QWidget& window, int milliseconds) {
    if (!window.isVisible()) {
        return;
    }
    log_.Add(QStringLiteral("animate %1 %2").arg(window.objectName()).arg(milliseconds));
    window.hide();
}

void RecordingSystemCalls::ExitProcess(int code) {
    log_.Add(QStringLiteral("exit %1").arg(code));
    throw ProcessEnded{};
}

void RecordingDialogs::ShowMessage(const QString& text) {
    log_.Add(QStringLiteral("message ") + text);
    if (whileOpen) {
        whileOpen();
    }
}

void RecordingDialogs::ShowError(const QString& text) {
    log_.Add(QStringLiteral("error ") + text);
}

namespace {
QString OwnerName(QWidget* owner) {
    return owner ? owner->objectName() : QStringLiteral("-");
}
// A box that offers to stop the page's boxes is logged with a "+" after its owner.
QString Offer(bool* stop, bool answer) {
    if (!stop) {
        return QString();
    }
    *stop = answer;
    return QStringLiteral("+");
}
} // namespace

bool RecordingDialogs::AskYesNo(const QString& text) {
    log_.Add(QStringLiteral("question ") + text);
    if (whileOpen) {
        whileOpen();
    }
    return yesNoAnswer;
}

bool RecordingDialogs::AskRetry(QWidget* owner, const QString& text) {
    log_.Add(QStringLiteral("retry[%1] %2").arg(OwnerName(owner), text));
    return retryAnswer;
}

void RecordingDialogs::Alert(QWidget* owner, const QString& text, bool* stop) {
    log_.Add(QStringLiteral("alert[%1]%3 %2").arg(OwnerName(owner), text, Offer(stop, stopAnswer)));
}

bool RecordingDialogs::Confirm(QWidget* owner, const QString& text, bool* stop) {
    log_.Add(QStringLiteral("confirm[%1]%3 %2").arg(OwnerName(owner), text, Offer(stop, stopAnswer)));
    return confirmAnswer;
}

std::optional<QString> RecordingDialogs::Prompt(QWidget* owner, const QString& text, const QString& value,
                                                bool* stop) {
    log_.Add(
        QStringLiteral("prompt[%1]%4 %2 (%3)").arg(OwnerName(owner), text, value, Offer(stop, stopAnswer)));
    return promptAnswer;
}

std::optional<Dialogs::Credentials> RecordingDialogs::AskCredentials(QWidget* owner, const QString& text) {
    log_.Add(QStringLiteral("credentials[%1] %2").arg(OwnerName(owner), text));
    return credentials;
}

QString RecordingDialogs::AskSaveFileName(QWidget* owner, const QString& suggestedPath, const QString&) {
    log_.Add(QStringLiteral("save[%1] %2").arg(OwnerName(owner), suggestedPath));
    if (whileOpen) {
        whileOpen();
    }
    return saveFileName;
}

bool RecordingDialogs::AskPrinter(QWidget* owner, QPrinter&) {
    log_.Add(QStringLiteral("printer[%1]").arg(OwnerName(owner)));
    return false;
}

std::string FakeHttpClient::Get(const std::string& url) {
    log_.Add(QStringLiteral("GET ") + QString::fromStdString(url));
    if (duringRequest) {
        duringRequest();
    }
    if (answers.empty()) {
        throw std::runtime_error("Socket Error # 10061\r\nConnection refused.");
    }
    Answer answer = answers.front();
    answers.pop_front();
    if (!answer.ok) {
        throw std::runtime_error(answer.text);
    }
    return answer.text;
}

FakeWebBackend::FakeWebBackend(WebBrowserHost& pane, EventLog& log)
    : pane_(pane), log_(log), view_(new QWidget(&pane.Widget())) {}

void FakeWebBackend::Load(const QUrl& url) {
    loads.push_back(url);
    current = url;
    log_.Add(Name() + QStringLiteral(" load ") + WebBrowser::ReportedAddress(url));
}

void FakeWebBackend::SetBodyScroll(const QString& value) {
    log_.Add(Name() + QStringLiteral(" scroll ") + value);
}

QString FakeWebBackend::Name() const {
    return pane_.Widget().window()->objectName() + QLatin1Char('.') + pane_.Widget().objectName();
}

bool FakeWebBackend::Click(const QString& address) {
    return Click(WebBrowser::EncodeAddress(address));
}

bool FakeWebBackend::Click(const QUrl& url) {
    if (!pane_.NavigationRequested(url, QString())) {
        return false;
    }
    Load(url);
    return true;
}

void FakeWebBackend::Finish(bool ok) {
    pane_.LoadFinished(current, ok);
}

void UseFakeBrowser(EventLog& log) {
    WebBrowser::SetBackendFactory(
        [&log](WebBrowserHost& pane) { return std::make_unique<FakeWebBackend>(pane, log); });
}

FakeWebBackend& FakeOf(WebBrowser& pane) {
    return dynamic_cast<FakeWebBackend&>(pane.Backend());
}
