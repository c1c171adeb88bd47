#include "upgrade/Upgrade.h"

#include "core/U_DBM.h"
#include "platform/basics/HttpClient.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/Form.h"
#include "platform/widgets/SystemCalls.h"

#include <cstdlib>

namespace upgrade {

std::string VersionHost() {
    const char* host = std::getenv("ZARNIK_VERSION_HOST");
    return (host && *host) ? host : ZARNIK_VERSION_HOST_DEFAULT;
}

std::string VersionAddress() {
    return "http://" + VersionHost() + "/sikao/down/pro/zarnik.asp";
}

bool CheckAndHandOver(HttpClient& client, const TDBM& dbm, Services& services, Form& mainWindow) {
    const std::string remote = client.Get(VersionAddress());
    if (remote == dbm.ReadConfig("pro")) {
        return false;
    }
    services.dialogs.ShowMessage(QStringLiteral("有新版本，请升级！"));
    services.sys.StartHidden("Upgrading.exe");
    mainWindow.Close(Form::CloseBy::Program);
    return true;
}

} // namespace upgrade
