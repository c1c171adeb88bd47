#include "update/Upgrade.h"

#include "platform/Dialogs.h"
#include "platform/Form.h"
#include "platform/SystemCalls.h"

#include <cstdlib>

namespace upgrade {

std::string VersionHost() {
    const char* host = std::getenv("ZARNIK_VERSION_HOST");
    return (host && *host) ? host : ZARNIK_VERSION_HOST_DEFAULT;
}

std::string VersionAddress() {
    return "http://" + VersionHost() + "/sikao/down/pro/zarnik.asp";
}

void HandOver(Services& services, Form& mainWindow) {
    services.dialogs.ShowMessage(QStringLiteral("有新版本，请升级！"));
    services.sys.StartHidden("Upgrading.exe");
    mainWindow.Close();
}

} // namespace upgrade
