/*
 * Runs each request as a PackageKit transaction over D-Bus. Begin asks the daemon for a
 * transaction object, and Run sends the hints and then the method to it. Connect subscribes the
 * object's signals, matched by its path, to the slots that pass them on as events. path_ and
 * events_ hold the single transaction under way; End and OnFinished clear both before calling
 * back, so a callback may begin the next transaction.
 */
#include "upgrader/PackageKitService.h"

#include "upgrader/Failure.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace upgrader {

namespace {

const QString kService = QStringLiteral("org.freedesktop.PackageKit");
const QString kManager = QStringLiteral("/org/freedesktop/PackageKit");
const QString kTransaction = QStringLiteral("org.freedesktop.PackageKit.Transaction");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");

// PackageKit's bit fields: a filter of "none" and the flag for trusted packages only.
constexpr qulonglong kFilterNone = 1ULL << 1;
constexpr qulonglong kOnlyTrusted = 1ULL << 1;

// A failure of the bus itself: no daemon to be found, or none to be started.
bool NoDaemon(const QDBusError& error) {
    // For these bus failures the daemon counts as absent, unless the error carries PackageKit's
    // own name, which means the daemon itself answered. Any other type counts only for the bus's
    // spawn errors, when the daemon could not be started.
    switch (error.type()) {
    case QDBusError::ServiceUnknown:
    case QDBusError::NoServer:
    case QDBusError::Disconnected:
    case QDBusError::NoReply:
    case QDBusError::Timeout:
    case QDBusError::TimedOut:
    case QDBusError::Failed:
        return !error.name().startsWith(QStringLiteral("org.freedesktop.PackageKit"));
    default:
        return error.name() == QStringLiteral("org.freedesktop.DBus.Error.Spawn.ExecFailed") ||
               error.name() == QStringLiteral("org.freedesktop.DBus.Error.Spawn.ChildExited") ||
               error.name() == QStringLiteral("org.freedesktop.DBus.Error.Spawn.ServiceNotFound");
    }
}

} // namespace

PackageKitService::PackageKitService(QDBusConnection bus) : bus_(std::move(bus)) {}

void PackageKitService::RefreshCache(Events events) {
    Begin(QStringLiteral("RefreshCache"), {true}, std::move(events));
}

void PackageKitService::GetUpdates(Events events) {
    Begin(QStringLiteral("GetUpdates"), {QVariant::fromValue(kFilterNone)}, std::move(events));
}

void PackageKitService::UpdatePackages(const QStringList& packageIds, Events events) {
    Begin(QStringLiteral("UpdatePackages"), {QVariant::fromValue(kOnlyTrusted), packageIds},
          std::move(events));
}

void PackageKitService::Cancel() {
    // Without a transaction path there is nothing to cancel, and the cancel call is not awaited.
    if (!path_.isEmpty()) {
        bus_.asyncCall(
            QDBusMessage::createMethodCall(kService, path_, kTransaction, QStringLiteral("Cancel")));
    }
}

void PackageKitService::Begin(const QString& method, const QVariantList& arguments, Events events) {
    // The earlier transaction is unsubscribed before its path is forgotten, since Connect matches
    // by path_. Its events are replaced without being called.
    if (!path_.isEmpty()) {
        Connect(false);
        path_.clear();
    }
    events_ = std::move(events);
    // Without a bus the request ends at once with the upgrader's own code, so the caller still
    // receives error and finished.
    if (!bus_.isConnected()) {
        End(kNoPackageManagerCode, bus_.lastError().message());
        return;
    }
    auto* watcher =
        new QDBusPendingCallWatcher(bus_.asyncCall(QDBusMessage::createMethodCall(
                                        kService, kManager, kService, QStringLiteral("CreateTransaction"))),
                                    this);
    // The watcher belongs to this object and is deleted later, once it has answered. A failed
    // CreateTransaction is told apart as either no daemon or a failed call.
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, method, arguments] {
        watcher->deleteLater();
        const QDBusPendingReply<QDBusObjectPath> reply = *watcher;
        if (reply.isError()) {
            End(NoDaemon(reply.error()) ? kNoPackageManagerCode : kCallFailedCode, reply.error().message());
            return;
        }
        // The path must be set before Connect, which subscribes by it, and before Run, which
        // addresses the object by it.
        path_ = reply.value().path();
        Connect(true);
        Run(method, arguments);
    });
}

void PackageKitService::Run(const QString& method, const QVariantList& arguments) {
    // The desktop's agent may ask for the password: the request is the user's own.
    QDBusMessage hints =
        QDBusMessage::createMethodCall(kService, path_, kTransaction, QStringLiteral("SetHints"));
    hints << QStringList{QStringLiteral("interactive=true")};
    bus_.asyncCall(hints);
    QDBusMessage call = QDBusMessage::createMethodCall(kService, path_, kTransaction, method);
    call.setArguments(arguments);
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher] {
        watcher->deleteLater();
        const QDBusPendingReply<> reply = *watcher;
        // A successful reply needs nothing here; the outcome comes in the Finished signal.
        if (reply.isError()) {
            // Refused before it ran (authorisation among them): no Finished signal follows.
            const QString name = reply.error().name();
            // A refusal by the system's policy is reported with PackageKit's own authorisation
            // code, so Classify makes it NotAuthorized.
            const unsigned code = name.endsWith(QStringLiteral("RefusedByPolicy")) ||
                                          name.endsWith(QStringLiteral("NotAuthorized"))
                                      ? kNotAuthorizedCode
                                      : kCallFailedCode;
            End(code, reply.error().message());
        }
    });
}

void PackageKitService::Connect(bool on) {
    const auto bind = [&](const QString& interface, const QString& name, const char* slot) {
        if (on) {
            bus_.connect(kService, path_, interface, name, this, slot);
        } else {
            bus_.disconnect(kService, path_, interface, name, this, slot);
        }
    };
    bind(kTransaction, QStringLiteral("ErrorCode"), SLOT(OnErrorCode(uint, QString)));
    bind(kTransaction, QStringLiteral("Package"), SLOT(OnPackage(uint, QString, QString)));
    bind(kTransaction, QStringLiteral("Finished"), SLOT(OnFinished(uint, uint)));
    bind(kProperties, QStringLiteral("PropertiesChanged"),
         SLOT(OnPropertiesChanged(QString, QVariantMap, QStringList)));
}

void PackageKitService::End(unsigned code, const QString& details) {
    // The events are moved out and path_ cleared before any callback, so a callback that begins a
    // new transaction finds fresh state. Code 0 means success and skips the error callback.
    Events events = std::move(events_);
    events_ = {};
    if (!path_.isEmpty()) {
        Connect(false);
        path_.clear();
    }
    if (code != 0 && events.error) {
        events.error(code, details);
    }
    if (events.finished) {
        events.finished(code == 0 ? kExitSuccess : kExitFailed);
    }
}

bool PackageKitService::Current() const {
    // A call not delivered by D-Bus always counts; a signal counts only when it comes from the
    // object at path_.
    return !calledFromDBus() || (!path_.isEmpty() && message().path() == path_);
}

void PackageKitService::OnErrorCode(uint code, const QString& details) {
    if (Current() && events_.error) {
        events_.error(code, details);
    }
}

void PackageKitService::OnPackage(uint info, const QString& packageId, const QString&) {
    if (Current() && events_.package) {
        events_.package(info, packageId);
    }
}

void PackageKitService::OnFinished(uint exit, uint) {
    if (!Current()) {
        return;
    }
    Events events = std::move(events_);
    events_ = {};
    Connect(false);
    path_.clear();
    if (events.finished) {
        events.finished(exit);
    }
}

void PackageKitService::OnPropertiesChanged(const QString& interface, const QVariantMap& changed,
                                            const QStringList&) {
    if (interface != kTransaction || !Current()) {
        return;
    }
    if (changed.contains(QStringLiteral("Percentage")) && events_.progress) {
        // Passed on unchecked; UpgradeRun ignores values outside 0 to 100.
        events_.progress(static_cast<int>(changed.value(QStringLiteral("Percentage")).toUInt()));
    }
    if (changed.contains(QStringLiteral("Status")) && events_.status) {
        events_.status(changed.value(QStringLiteral("Status")).toUInt());
    }
}

} // namespace upgrader
