#pragma once

#include "upgrader/PackageService.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QObject>
#include <QVariantMap>

namespace upgrader {

// The package manager through PackageKit's D-Bus interface on the system bus: each request a transaction
// object of the daemon, whose signals are passed on as events. Authorisation is the daemon's: it asks polkit,
// whose agent on the desktop asks for the administrator's password.
class PackageKitService final : public QObject, public PackageService, protected QDBusContext {
    Q_OBJECT

public:
    explicit PackageKitService(QDBusConnection bus);

    void RefreshCache(Events events) override;
    void GetUpdates(Events events) override;
    void UpdatePackages(const QStringList& packageIds, Events events) override;
    void Cancel() override;

private Q_SLOTS:
    void OnErrorCode(uint code, const QString& details);
    void OnPackage(uint info, const QString& packageId, const QString& summary);
    void OnFinished(uint exit, uint runtime);
    void OnPropertiesChanged(const QString& interface, const QVariantMap& changed,
                             const QStringList& invalidated);

private:
    void Begin(const QString& method, const QVariantList& arguments, Events events);
    void Run(const QString& method, const QVariantList& arguments);
    void Connect(bool on);
    void End(unsigned code, const QString& details);
    // Whether a signal comes from the transaction under way (one given up on may still speak).
    bool Current() const;

    QDBusConnection bus_;
    QString path_;
    Events events_;
};

} // namespace upgrader
