#pragma once

#include <memory>
#include <netdb.h>
#include <string>

// Looks up a host name without stopping the program: the resolver runs on a thread of its own while the
// caller waits with the event loop running (a silent name server can take the resolver's whole time).
// Numeric addresses are taken at once.
namespace name_lookup {

using Addresses = std::shared_ptr<const addrinfo>;

// Throws std::runtime_error("Socket Error # 11001\r\nHost not found.") when the name does not resolve, and
// one with the system's reason when the lookup cannot even start (logged under zarnik.http.lookup).
Addresses Resolve(const std::string& host, int port);

} // namespace name_lookup
