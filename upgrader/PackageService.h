#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace upgrader {

// What the upgrader asks of the system's package manager, one transaction at a time. Each transaction reports
// through its events and ends with `finished`, also when it could not be started.
class PackageService {
public:
    struct Events {
        std::function<void(int percent)> progress; // 0 to 100; outside that: not known
        std::function<void(unsigned status)> status;
        std::function<void(unsigned info, const QString& packageId)> package;
        std::function<void(unsigned code, const QString& details)> error;
        std::function<void(unsigned exit)> finished;
    };

    // PackageKit's values the upgrader looks at.
    static constexpr unsigned kExitSuccess = 1;
    static constexpr unsigned kExitFailed = 2;
    static constexpr unsigned kStatusWaitingForLock = 31;
    static constexpr unsigned kStatusWaitingForAuth = 32;

    virtual ~PackageService() = default;
    // Fetches the repositories' package lists again.
    virtual void RefreshCache(Events events) = 0;
    // Reports every package with a newer version, as `package`.
    virtual void GetUpdates(Events events) = 0;
    // Updates these packages from trusted repositories only.
    virtual void UpdatePackages(const QStringList& packageIds, Events events) = 0;
    // Asks the running transaction to stop; it still ends with `finished`.
    virtual void Cancel() = 0;
};

} // namespace upgrader
