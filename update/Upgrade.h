#pragma once

#include "platform/AnsiText.h"

#include <string>

class Form;
struct Services;

namespace upgrade {

// host[:port] of the version server: ZARNIK_VERSION_HOST, else the build setting.
std::string VersionHost();
// "http://" + host + "/sikao/down/pro/zarnik.asp"
std::string VersionAddress();

// The installed version differs from the server's answer: exact, byte-wise, whole texts.
inline bool IsDifferent(const std::string& remote, const AnsiString& local) {
    return remote != local;
}

// Tells the user, starts the upgrader hidden by its bare name and closes the main window (which ends the
// process).
void HandOver(Services& services, Form& mainWindow);

} // namespace upgrade
