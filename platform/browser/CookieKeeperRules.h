#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <cstdint>

// What the profile may send one site in its cookies. Servers refuse requests whose cookie header is too
// large (400, 431), so a page that sets cookies without end would lock the user out of the site, also after
// a restart. Each site's cookies stay within a header of kMaxHeaderBytes; the oldest go first.
class CookieBudget {
public:
    static constexpr int kMaxHeaderBytes = 8 * 1024;

    struct Cookie {
        QByteArray site; // where it is sent: its domain without a leading dot
        QByteArray name;
        QByteArray path;
        int bytes = 0; // "name=value; " in the header
    };

    // A cookie was set (or set again, which makes it the newest); returns the cookies to drop to stay
    // within the budget, oldest first.
    QList<Cookie> Added(const Cookie& cookie);
    // A cookie went away by other means.
    void Removed(const Cookie& cookie);

    int HeaderBytes(const QByteArray& site) const;

private:
    // Each site's cookies, oldest first.
    QHash<QByteArray, QList<Cookie>> sites_;
};
