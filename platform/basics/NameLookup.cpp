#include "platform/basics/NameLookup.h"

#include "platform/basics/EventWait.h"

#include <QLoggingCategory>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <thread>
#include <unistd.h>
#include <utility>

Q_LOGGING_CATEGORY(lcLookup, "zarnik.http.lookup")

namespace name_lookup {
namespace {

// Shared by the waiting caller and the resolver thread; the last one to let go frees it, so a lookup that
// outlives its caller (the process ending, say) touches nothing that is gone.
struct Lookup {
    std::string host;
    std::string service;
    addrinfo* result = nullptr;
    int rc = EAI_FAIL;
    std::atomic<bool> done{false};
    int pipe[2] = {-1, -1};

    ~Lookup() {
        if (result) {
            ::freeaddrinfo(result);
        }
        for (const int fd : pipe) {
            if (fd >= 0) {
                ::close(fd);
            }
        }
    }
};

addrinfo Hints(int flags) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = flags;
    return hints;
}

Addresses Own(addrinfo* list) {
    return Addresses(list, [](const addrinfo* p) { ::freeaddrinfo(const_cast<addrinfo*>(p)); });
}

[[noreturn]] void NotFound() {
    throw std::runtime_error("Socket Error # 11001\r\nHost not found.");
}

} // namespace

Addresses Resolve(const std::string& host, int port) {
    const std::string service = std::to_string(port);
    addrinfo* found = nullptr;
    const addrinfo numeric = Hints(AI_NUMERICHOST);
    if (::getaddrinfo(host.c_str(), service.c_str(), &numeric, &found) == 0 && found) {
        return Own(found);
    }

    auto lookup = std::make_shared<Lookup>();
    lookup->host = host;
    lookup->service = service;
    if (::pipe2(lookup->pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        // The program, not the name, is at fault (out of file handles): the user is told that, not that
        // the host does not exist.
        const int err = errno;
        qCWarning(lcLookup, "no lookup of %s: %s", host.c_str(), std::strerror(err));
        throw std::runtime_error("Socket Error # " + std::to_string(err) + "\r\n" + std::strerror(err));
    }
    std::thread([lookup] {
        const addrinfo hints = Hints(0);
        lookup->rc = ::getaddrinfo(lookup->host.c_str(), lookup->service.c_str(), &hints, &lookup->result);
        lookup->done.store(true, std::memory_order_release);
        const char byte = 1;
        [[maybe_unused]] const auto n = ::write(lookup->pipe[1], &byte, 1);
    }).detach();

    // The lookup has no limit of its own: the resolver's timeouts end it.
    while (!lookup->done.load(std::memory_order_acquire)) {
        event_wait::ForSocket(lookup->pipe[0], event_wait::Direction::Read, std::chrono::hours(1));
    }
    if (lookup->rc != 0 || !lookup->result) {
        NotFound();
    }
    addrinfo* list = std::exchange(lookup->result, nullptr);
    return Own(list);
}

} // namespace name_lookup
