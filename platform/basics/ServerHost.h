#pragma once

#include <cstdlib>
#include <string>

// host[:port] of a server the program talks to: the run-time setting in the environment variable `variable`
// where it is set and not empty (the demo, the tests, a maker trying another server), else the build's.
inline std::string ServerHost(const char* variable, const char* built) {
    const char* host = std::getenv(variable);
    return (host && *host) ? host : built;
}
