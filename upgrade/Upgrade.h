#pragma once

#include <string>

class Form;
class HttpClient;
class TDBM;
struct Services;

namespace upgrade {

// host[:port] of the version server: ZARNIK_VERSION_HOST, else the build setting.
std::string VersionHost();
// "http://" + host + "/sikao/down/pro/zarnik.asp"
std::string VersionAddress();

// The version check both the main window and the update window make: asks the version server with `client`
// and compares its answer with the installed version (`pro` of the configuration), exact, byte-wise, whole
// texts. When they differ the user is told, the upgrader is started hidden by its bare name and the main
// window is closed (which ends the process), and the answer is true. Failures are thrown.
bool CheckAndHandOver(HttpClient& client, const TDBM& dbm, Services& services, Form& mainWindow);

} // namespace upgrade
