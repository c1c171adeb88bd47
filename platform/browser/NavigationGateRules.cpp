#include "platform/browser/NavigationGateRules.h"

namespace navigation {

Verdict AtNavigation(const Question& q) {
    if (q.programLoad && q.mainFrame && q.kind == Kind::Typed) {
        return Verdict::Pass;
    }
    if (q.retryOfFailedAddress && q.mainFrame && q.kind == Kind::Link) {
        return Verdict::Pass;
    }
    if (q.kind == Kind::Redirect) {
        return Verdict::AskAtRequest;
    }
    // A refresh, whether the pane's own or one the page announced, goes ahead in its pane.
    if (q.kind == Kind::Reload || q.decidedBeforeStart) {
        return Verdict::Pass;
    }
    return Verdict::Ask;
}

Verdict AtRequest(bool frameNavigation, Kind requestKind, bool decidedBeforeStart) {
    return frameNavigation && requestKind == Kind::Redirect && !decidedBeforeStart ? Verdict::Ask
                                                                                   : Verdict::Pass;
}

bool AsksPane(Announced kind) {
    return kind != Announced::Reload;
}

} // namespace navigation
