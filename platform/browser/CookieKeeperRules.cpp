/*
 * Keeps each site's cookies in the order they were set. Added drops the oldest until the site's
 * header bytes fit the budget, and Removed forgets a cookie deleted by other means so the sum
 * stays right. Within a site, a cookie is known by its name and path.
 */
#include "platform/browser/CookieKeeperRules.h"

namespace {

bool Same(const CookieBudget::Cookie& a, const CookieBudget::Cookie& b) {
    return a.name == b.name && a.path == b.path;
}

} // namespace

QList<CookieBudget::Cookie> CookieBudget::Added(const Cookie& cookie) {
    QList<Cookie>& cookies = sites_[cookie.site];
    // Setting a cookie again removes the old copy and appends the new one, so it counts as the
    // newest.
    cookies.removeIf([&](const Cookie& kept) { return Same(kept, cookie); });
    cookies.append(cookie);
    QList<Cookie> dropped;
    int bytes = HeaderBytes(cookie.site);
    // The newest stays even alone over the budget: the server's own cookie is the server's affair.
    while (bytes > kMaxHeaderBytes && cookies.size() > 1) {
        bytes -= cookies.first().bytes;
        dropped.append(cookies.takeFirst());
    }
    return dropped;
}

void CookieBudget::Removed(const Cookie& cookie) {
    const auto found = sites_.find(cookie.site);
    if (found == sites_.end()) {
        return;
    }
    found->removeIf([&](const Cookie& kept) { return Same(kept, cookie); });
    if (found->isEmpty()) {
        sites_.erase(found);
    }
}

int CookieBudget::HeaderBytes(const QByteArray& site) const {
    int bytes = 0;
    for (const Cookie& cookie : sites_.value(site)) {
        bytes += cookie.bytes;
    }
    return bytes;
}
