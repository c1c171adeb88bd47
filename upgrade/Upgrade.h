#pragma once

#include <string>

class HttpClient;
class TDBM;
struct Services;
struct Windows;

namespace upgrade {

enum class Outcome {
    Current,            // the server's answer is the installed version
    HandedOver,         // the upgrader runs and the process ends
    UpgraderNotStarted, // the user was told, and the program goes on with the installed version
};

// The version check both the main window and the update window make: asks the version server (the address
// "http://" + host + "/sikao/down/pro/zarnik.asp", the host being ZARNIK_VERSION_HOST, else the build
// setting) with `client` and compares its answer with the installed version, exact, byte-wise, whole texts.
// When they differ the user is told, the upgrader is started hidden by its bare name and the main window is
// closed (which ends the process). Failures of the request are thrown.
Outcome CheckAndHandOver(HttpClient& client, Windows& windows, Services& services);

// Starts the upgrader; when it cannot be started the user is told where the new version is (the web site
// `wz`). True when it was started.
bool StartUpgrader(const TDBM& dbm, Services& services);

// The name of the environment variable by which the upgrader, when the user chose to go on with the installed
// version, starts the program without its automatic check for that run ("off").
inline constexpr char kCheckSwitch[] = "ZARNIK_VERSION_CHECK";
// Whether this run was started so; the variable is removed, so that nothing the program starts inherits it.
bool TakeCheckSwitchedOff();

} // namespace upgrade
