#include "platform/Navigation.h"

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
    return Verdict::Ask;
}

Verdict AtRequest(bool frameNavigation, Kind requestKind) {
    return frameNavigation && requestKind == Kind::Redirect ? Verdict::Ask : Verdict::Pass;
}

} // namespace navigation
