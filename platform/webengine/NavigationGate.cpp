#include "platform/webengine/NavigationGate.h"

#include "platform/browser/NavigationGateRules.h"
#include "platform/webengine/Cancelled.h"
#include "platform/webengine/EarlyNavigation.h"
#include "platform/webengine/EngineHold.h"

#include <QWebEngineUrlRequestInterceptor>

namespace {

navigation::Kind KindOf(QWebEnginePage::NavigationType type) {
    switch (type) {
    case QWebEnginePage::NavigationTypeTyped:
        return navigation::Kind::Typed;
    case QWebEnginePage::NavigationTypeLinkClicked:
        return navigation::Kind::Link;
    case QWebEnginePage::NavigationTypeFormSubmitted:
        return navigation::Kind::Form;
    case QWebEnginePage::NavigationTypeBackForward:
        return navigation::Kind::BackForward;
    case QWebEnginePage::NavigationTypeReload:
        return navigation::Kind::Reload;
    case QWebEnginePage::NavigationTypeRedirect:
        return navigation::Kind::Redirect;
    case QWebEnginePage::NavigationTypeOther:
        break;
    }
    return navigation::Kind::Other;
}

navigation::Kind KindOf(QWebEngineUrlRequestInfo::NavigationType type) {
    switch (type) {
    case QWebEngineUrlRequestInfo::NavigationTypeTyped:
        return navigation::Kind::Typed;
    case QWebEngineUrlRequestInfo::NavigationTypeLink:
        return navigation::Kind::Link;
    case QWebEngineUrlRequestInfo::NavigationTypeFormSubmitted:
        return navigation::Kind::Form;
    case QWebEngineUrlRequestInfo::NavigationTypeBackForward:
        return navigation::Kind::BackForward;
    case QWebEngineUrlRequestInfo::NavigationTypeReload:
        return navigation::Kind::Reload;
    case QWebEngineUrlRequestInfo::NavigationTypeRedirect:
        return navigation::Kind::Redirect;
    case QWebEngineUrlRequestInfo::NavigationTypeOther:
        break;
    }
    return navigation::Kind::Other;
}

} // namespace

// Sees each request of the page before it leaves, on the GUI thread. A redirect the page started itself is
// put to the owner here; one it refuses is turned to the engine's cancelled address, which aborts the
// navigation quietly and leaves the current document in place, as a cancelled navigation does.
class NavigationGate::RequestGate final : public QWebEngineUrlRequestInterceptor {
public:
    RequestGate(NavigationGate& gate, QObject* parent)
        : QWebEngineUrlRequestInterceptor(parent), gate_(gate) {}

    void interceptRequest(QWebEngineUrlRequestInfo& info) override {
        const auto resource = info.resourceType();
        const bool frame = resource == QWebEngineUrlRequestInfo::ResourceTypeMainFrame ||
                           resource == QWebEngineUrlRequestInfo::ResourceTypeSubFrame;
        if (!frame || IsCancelledAddress(info.requestUrl())) {
            return;
        }
        if (navigation::AtRequest(frame, KindOf(info.navigationType())) != navigation::Verdict::Ask) {
            return;
        }
        const bool mainFrame = resource == QWebEngineUrlRequestInfo::ResourceTypeMainFrame;
        if (mainFrame && gate_.early_->TakeDecided(info.requestUrl())) {
            return;
        }
        if (!gate_.decide_(info.requestUrl(), QWebEnginePage::NavigationTypeRedirect, mainFrame,
                           gate_.characterSet_)) {
            info.redirect(CancelledAddress());
        }
    }

private:
    NavigationGate& gate_;
};

namespace {
// The pane's decision runs the program's handlers inside one of the engine's calls: a box they open, or a
// request they wait for, holds up every page as a page's own box does, so no page is taken for hung
// meanwhile.
NavigationGate::Decide Holding(NavigationGate::Decide decide) {
    return [decide = std::move(decide)](const QUrl& url, QWebEnginePage::NavigationType type,
                                        bool isMainFrame, const QString& characterSet) {
        const EngineHold hold;
        return decide(url, type, isMainFrame, characterSet);
    };
}
} // namespace

NavigationGate::NavigationGate(QWebEnginePage& page, Decide decide, IsRetry isRetry)
    : QObject(&page), decide_(Holding(std::move(decide))), isRetry_(std::move(isRetry)),
      early_(std::make_unique<EarlyNavigation>(page, [this](const QUrl& url, const QString& characterSet) {
          return decide_(url, QWebEnginePage::NavigationTypeRedirect, true, characterSet);
      })) {
    page.setUrlRequestInterceptor(new RequestGate(*this, this));
}

NavigationGate::~NavigationGate() = default;

bool NavigationGate::AtNavigation(const QUrl& url, QWebEnginePage::NavigationType type, bool isMainFrame) {
    navigation::Question question;
    question.kind = KindOf(type);
    question.mainFrame = isMainFrame;
    question.programLoad = programLoadPending_;
    question.retryOfFailedAddress = isRetry_(url);
    // A redirect is told apart at its request, where the decision is taken up.
    question.decidedBeforeStart =
        isMainFrame && type != QWebEnginePage::NavigationTypeRedirect && early_->TakeDecided(url);
    switch (navigation::AtNavigation(question)) {
    case navigation::Verdict::Pass:
        if (question.programLoad && isMainFrame && type == QWebEnginePage::NavigationTypeTyped) {
            programLoadPending_ = false;
        }
        return true;
    case navigation::Verdict::AskAtRequest:
        return true;
    case navigation::Verdict::Ask:
        break;
    }
    return decide_(url, type, isMainFrame, characterSet_);
}

bool NavigationGate::TakeMessage(const QString& message) {
    return early_->TakeMessage(message);
}
