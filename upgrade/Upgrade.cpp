#include "upgrade/Upgrade.h"

#include "core/SharedState.h"
#include "core/U_DBM.h"
#include "core/Windows.h"
#include "platform/basics/HttpClient.h"
#include "platform/basics/ServerHost.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/Form.h"
#include "platform/widgets/Services.h"
#include "platform/widgets/SystemCalls.h"

#include <QScopedValueRollback>

namespace upgrade {

namespace {

std::string VersionAddress() {
    return "http://" + ServerHost("ZARNIK_VERSION_HOST", ZARNIK_VERSION_HOST_DEFAULT) +
           "/sikao/down/pro/zarnik.asp";
}

} // namespace

bool TakeCheckSwitchedOff() {
    const QByteArray value = qgetenv(kCheckSwitch);
    qunsetenv(kCheckSwitch);
    return value == "off";
}

bool StartUpgrader(const TDBM& dbm, Services& services) {
    if (services.sys.StartHidden("Upgrading.exe")) {
        return true;
    }
    // Closing now would leave the user with neither version: say where the new one is and go on.
    const QString site = ansi::ToWide(dbm.ReadConfig("wz")).trimmed();
    services.dialogs.ShowMessage(
        site.isEmpty()
            ? QStringLiteral("无法启动升级程序。请向软件的提供者索取新版本并安装；现在继续使用当前版本。")
            : QStringLiteral("无法启动升级程序。请到 %1 下载新版本并安装；现在继续使用当前版本。").arg(site));
    return false;
}

Outcome CheckAndHandOver(HttpClient& client, Windows& windows, Services& services) {
    const std::string remote = client.Get(VersionAddress());
    if (remote == windows.DBM->InstalledVersion()) {
        return Outcome::Current;
    }
    {
        // The main window may be closed while the box is open; its close starts the upgrader then.
        const QScopedValueRollback<bool> announced(windows.Shared->HandOverAnnounced, true);
        services.dialogs.ShowMessage(QStringLiteral("有新版本，请升级！"));
    }
    if (!StartUpgrader(*windows.DBM, services)) {
        return Outcome::UpgraderNotStarted;
    }
    windows.Form10->Close(Form::CloseBy::Program);
    return Outcome::HandedOver;
}

} // namespace upgrade
