#include "platform/webengine/EarlyNavigation.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QUuid>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>

namespace {

constexpr qint64 kDecidedForMs = 5000;

// Runs before any script of the page. A navigation it has been told to let through is marked in the
// program's world, which the page cannot see. A document that keeps starting navigations (a loop of them)
// is announced a bounded number of times; after that its navigations go the engine's way, as they did before.
// A change within the document (the history API, a fragment) leaves nothing: it passes untouched, during the
// load too.
const char kListener[] = R"JS((function () {
  if (window !== window.top || !window.navigation) return;
  var announced = 0;
  navigation.addEventListener('navigate', function (e) {
    var url = e.destination.url;
    if (window.__zarnikLetThrough === url) { window.__zarnikLetThrough = undefined; return; }
    if (!e.cancelable || e.hashChange || e.destination.sameDocument || e.formData || e.downloadRequest) return;
    var kind = e.navigationType;
    if (kind !== 'reload' && (kind === 'traverse' || document.readyState === 'complete')) return;
    if (!/^https?:/i.test(url) || ++announced > 20) return;
    e.preventDefault();
    console.debug('%1 ' + kind + ' ' + document.characterSet + ' ' + url);
  });
})();)JS";

std::optional<navigation::Announced> KindNamed(QStringView name) {
    if (name == u"reload") {
        return navigation::Announced::Reload;
    }
    if (name == u"replace") {
        return navigation::Announced::Replace;
    }
    if (name == u"push") {
        return navigation::Announced::Push;
    }
    return std::nullopt;
}

QString Restart(navigation::Announced kind) {
    switch (kind) {
    case navigation::Announced::Reload:
        return QStringLiteral("location.reload()");
    case navigation::Announced::Replace:
        return QStringLiteral("location.replace(url)");
    case navigation::Announced::Push:
        break;
    }
    return QStringLiteral("location.assign(url)");
}

} // namespace

EarlyNavigation::EarlyNavigation(QWebEnginePage& page, AskPane askPane)
    : page_(page), askPane_(std::move(askPane)),
      token_(QStringLiteral("zarnik-") + QUuid::createUuid().toString(QUuid::Id128)) {
    QWebEngineScript listener;
    listener.setName(QStringLiteral("zarnik-early-navigation"));
    listener.setWorldId(QWebEngineScript::ApplicationWorld);
    listener.setInjectionPoint(QWebEngineScript::DocumentCreation);
    listener.setRunsOnSubFrames(false);
    listener.setSourceCode(QString::fromLatin1(kListener).arg(token_));
    page_.scripts().insert(listener);
}

bool EarlyNavigation::TakeMessage(const QString& message) {
    if (!message.startsWith(token_ + QLatin1Char(' '))) {
        return false;
    }
    const QStringView rest = QStringView(message).mid(token_.size() + 1);
    const qsizetype space = rest.indexOf(QLatin1Char(' '));
    const qsizetype second = space < 0 ? -1 : rest.indexOf(QLatin1Char(' '), space + 1);
    if (second < 0) {
        return true;
    }
    const auto kind = KindNamed(rest.left(space));
    const QString characterSet = rest.mid(space + 1, second - space - 1).toString();
    const QString address = rest.mid(second + 1).toString();
    const QUrl url = QUrl::fromEncoded(address.toLatin1(), QUrl::StrictMode);
    if (kind && url.isValid()) {
        Announced(*kind, address, url, characterSet);
    }
    return true;
}

void EarlyNavigation::Announced(navigation::Announced kind, const QString& address, const QUrl& url,
                                const QString& characterSet) {
    if (navigation::AsksPane(kind) && !askPane_(url, characterSet)) {
        return; // refused: the page goes on loading as if it had never asked
    }
    decided_ = url;
    decidedAt_.start();
    // Started again with the page's own text of the address, which the listener knows again as it is.
    const QString quoted =
        QString::fromUtf8(QJsonDocument(QJsonArray{address}).toJson(QJsonDocument::Compact));
    page_.runJavaScript(
        QStringLiteral("(function () { var url = %1[0]; window.__zarnikLetThrough = url; %2; })()")
            .arg(quoted, Restart(kind)),
        QWebEngineScript::ApplicationWorld);
}

bool EarlyNavigation::TakeDecided(const QUrl& url) {
    if (!decided_ || decidedAt_.elapsed() > kDecidedForMs) {
        decided_.reset();
        return false;
    }
    if (decided_->toEncoded() != url.toEncoded()) {
        return false;
    }
    decided_.reset();
    return true;
}
