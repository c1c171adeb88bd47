#include "platform/webengine/CookieKeeper.h"

#include "platform/browser/CookieKeeperRules.h"

#include <QLoggingCategory>
#include <QNetworkCookie>
#include <QWebEngineCookieStore>
#include <QWebEngineProfile>
#include <memory>

Q_LOGGING_CATEGORY(lcCookies, "zarnik.engine.cookies")

namespace {

CookieBudget::Cookie Entry(const QNetworkCookie& cookie) {
    QByteArray site = cookie.domain().toUtf8();
    if (site.startsWith('.')) {
        site.remove(0, 1);
    }
    return {site, cookie.name(), cookie.path().toUtf8(),
            static_cast<int>(cookie.name().size() + cookie.value().size() + 3)};
}

} // namespace

void KeepCookiesWithinBudget(QWebEngineProfile& profile) {
    QWebEngineCookieStore* store = profile.cookieStore();
    auto budget = std::make_shared<CookieBudget>();
    // What was set, by the key the budget knows it by, to delete it exactly as it was stored.
    auto kept = std::make_shared<QHash<QByteArray, QNetworkCookie>>();
    const auto key = [](const CookieBudget::Cookie& c) { return c.site + '\n' + c.name + '\n' + c.path; };
    QObject::connect(store, &QWebEngineCookieStore::cookieAdded, store,
                     [store, budget, kept, key](const QNetworkCookie& cookie) {
                         const CookieBudget::Cookie entry = Entry(cookie);
                         kept->insert(key(entry), cookie);
                         for (const CookieBudget::Cookie& old : budget->Added(entry)) {
                             const QNetworkCookie stored = kept->take(key(old));
                             qCInfo(lcCookies) << "over the budget of" << old.site << ", dropped" << old.name;
                             store->deleteCookie(stored);
                         }
                     });
    QObject::connect(store, &QWebEngineCookieStore::cookieRemoved, store,
                     [budget, kept, key](const QNetworkCookie& cookie) {
                         const CookieBudget::Cookie entry = Entry(cookie);
                         kept->remove(key(entry));
                         budget->Removed(entry);
                     });
    store->loadAllCookies();
}
