#include "platform/basics/SocketHttpClient.h"

#include "platform/basics/AnsiText.h"
#include "platform/basics/EventWait.h"
#include "platform/basics/HttpResponse.h"
#include "platform/basics/NameLookup.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// 1xx answers before the real one; a server that sends nothing else is not answering.
constexpr int kMaxInterimResponses = 20;
// A status line goes into an error box: a hostile one must not fill the screen.
constexpr size_t kMaxStatusInMessage = 160;

// A peer's reset, found when sending or receiving.
bool IsReset(int err) {
    return err == ECONNRESET || err == EPIPE;
}

// Failures carry the words the user sees in the error box: a socket error number in the style the system's
// own socket library reports, and its meaning.
[[noreturn]] void SocketError(int err) {
    struct Known {
        int err;
        int code;
        const char* text;
    };
    static constexpr Known kKnown[] = {
        {ECONNREFUSED, 10061, "Connection refused."},    {ECONNRESET, 10054, "Connection reset by peer."},
        {ETIMEDOUT, 10060, "Connection timed out."},     {EHOSTUNREACH, 10065, "No route to host."},
        {ENETUNREACH, 10051, "Network is unreachable."}, {EPIPE, 10054, "Connection reset by peer."},
    };
    for (const auto& k : kKnown) {
        if (k.err == err) {
            throw std::runtime_error("Socket Error # " + std::to_string(k.code) + "\r\n" + k.text);
        }
    }
    throw std::runtime_error("Socket Error # " + std::to_string(err) + "\r\n" + std::strerror(err));
}

} // namespace

SocketHttpClient::SocketHttpClient() = default;

SocketHttpClient::~SocketHttpClient() {
    Disconnect();
}

SocketHttpClient::Target SocketHttpClient::ParseUrl(const std::string& url) {
    const std::string scheme = "http://";
    if (url.compare(0, scheme.size(), scheme) != 0) {
        throw std::runtime_error("Unsupported address: " + url);
    }
    const auto slash = url.find('/', scheme.size());
    const std::string authority =
        url.substr(scheme.size(), slash == std::string::npos ? std::string::npos : slash - scheme.size());
    Target t;
    t.path = slash == std::string::npos ? "/" : url.substr(slash);
    const auto colon = authority.rfind(':');
    if (colon != std::string::npos && authority.find(']', colon) == std::string::npos) {
        const std::string port = authority.substr(colon + 1);
        if (port.empty() || port.size() > 5 || port.find_first_not_of("0123456789") != std::string::npos ||
            std::stoi(port) == 0 || std::stoi(port) > 65535) {
            throw std::runtime_error("Invalid port in address: " + url);
        }
        t.port = std::stoi(port);
        t.host = authority.substr(0, colon);
    } else {
        t.host = authority;
    }
    if (t.host.size() > 2 && t.host.front() == '[' && t.host.back() == ']') {
        t.host = t.host.substr(1, t.host.size() - 2);
    }
    if (t.host.empty()) {
        throw std::runtime_error("No host in address: " + url);
    }
    return t;
}

std::string SocketHttpClient::BuildRequest(const std::string& path, const std::string& hostHeader,
                                           const std::string& cookies) {
    std::string request = "GET " + path + " HTTP/1.1\r\n";
    request += "Content-Type: text/html\r\n";
    request += "Host: " + hostHeader + "\r\n";
    request += "Accept: text/html, */*\r\n";
    request += "User-Agent: Mozilla/3.0 (compatible; Indy Library)\r\n";
    if (!cookies.empty()) {
        request += "Cookie: " + cookies + "\r\n";
    }
    request += "\r\n";
    return request;
}

void SocketHttpClient::Disconnect() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

void SocketHttpClient::Connect(const Target& target) {
    const name_lookup::Addresses found = name_lookup::Resolve(target.host, target.port);
    const auto deadline = std::chrono::steady_clock::now() + connectTimeout;
    int lastError = ECONNREFUSED;
    for (const addrinfo* ai = found.get(); ai; ai = ai->ai_next) {
        const int fd =
            ::socket(ai->ai_family, ai->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, ai->ai_protocol);
        if (fd < 0) {
            lastError = errno;
            continue;
        }
        if (::connect(fd, ai->ai_addr, ai->ai_addrlen) == 0) {
            fd_ = fd;
            return;
        }
        if (errno != EINPROGRESS) {
            lastError = errno;
            ::close(fd);
            continue;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || !event_wait::ForSocket(fd, event_wait::Direction::Write, left)) {
            ::close(fd);
            throw std::runtime_error("Connect timed out.");
        }
        int err = 0;
        socklen_t len = sizeof err;
        ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len);
        if (err == 0) {
            fd_ = fd;
            return;
        }
        lastError = err;
        ::close(fd);
    }
    SocketError(lastError);
}

// A kept connection may carry the next request only when the server has sent nothing since the last answer:
// a stray byte would be read as the next answer, and an end of stream means it is gone.
bool SocketHttpClient::KeptConnectionIsClean() const {
    char byte = 0;
    const ssize_t n = ::recv(fd_, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
    return n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
}

void SocketHttpClient::SendAll(const std::string& bytes) {
    size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n > 0) {
            sent += static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0 && errno == EAGAIN) {
            if (!event_wait::ForSocket(fd_, event_wait::Direction::Write, readTimeout)) {
                throw std::runtime_error("Write timed out.");
            }
            continue;
        }
        peerClosed_ = n < 0 && IsReset(errno);
        SocketError(errno);
    }
}

size_t SocketHttpClient::Receive(char* buffer, size_t size) {
    for (;;) {
        const ssize_t n = ::recv(fd_, buffer, size, 0);
        if (n >= 0) {
            peerClosed_ = n == 0;
            return static_cast<size_t>(n);
        }
        if (errno == EINTR) {
            continue;
        }
        if (errno != EAGAIN) {
            peerClosed_ = IsReset(errno);
            SocketError(errno);
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            answerDeadline_ - std::chrono::steady_clock::now());
        if (left.count() <= 0 ||
            !event_wait::ForSocket(fd_, event_wait::Direction::Read, std::min(readTimeout, left))) {
            throw std::runtime_error("Read timed out.");
        }
    }
}

std::string SocketHttpClient::CookieLine(const std::string& host) const {
    const auto jar = cookies_.find(host);
    if (jar == cookies_.end()) {
        return {};
    }
    std::string line;
    for (const auto& name : jar->second.order) {
        if (!line.empty()) {
            line += "; ";
        }
        line += name + "=" + jar->second.values.at(name);
    }
    return line;
}

void SocketHttpClient::KeepCookies(const std::string& host,
                                   const std::multimap<std::string, std::string>& headers) {
    const auto [first, last] = headers.equal_range("set-cookie");
    for (auto it = first; it != last; ++it) {
        const std::string pair = it->second.substr(0, it->second.find(';'));
        const auto eq = pair.find('=');
        if (eq == std::string::npos || eq == 0 || pair.size() - 1 > kMaxCookieSize) {
            continue;
        }
        Cookies& jar = cookies_[host];
        const std::string name = pair.substr(0, eq);
        if (!jar.values.count(name)) {
            if (jar.order.size() >= kMaxCookiesPerHost) {
                // The oldest makes room, as a browser evicts.
                jar.values.erase(jar.order.front());
                jar.order.erase(jar.order.begin());
            }
            jar.order.push_back(name);
        }
        jar.values[name] = pair.substr(eq + 1);
    }
}

std::string SocketHttpClient::Exchange(const Target& target, const std::string& hostHeader, bool& retryable) {
    retryable = false;
    peerClosed_ = false;
    if (fd_ >= 0 && !KeptConnectionIsClean()) {
        Disconnect();
    }
    const bool reused = fd_ >= 0;
    if (!reused) {
        Connect(target);
    }
    HttpResponseReader reader([this](char* b, size_t n) { return Receive(b, n); },
                              {[this](std::int64_t total) {
                                   if (OnWorkBegin) {
                                       OnWorkBegin(total);
                                   }
                               },
                               [this](std::int64_t count) {
                                   if (OnWork) {
                                       OnWork(count);
                                   }
                               }},
                              maxBody);
    HttpResponse response;
    try {
        SendAll(BuildRequest(target.path, hostHeader, CookieLine(target.host)));
        answerDeadline_ = std::chrono::steady_clock::now() + answerTimeout;
        response = reader.Read();
        for (int interim = 0; response.status / 100 == 1; ++interim) {
            if (interim == kMaxInterimResponses) {
                throw std::runtime_error("The server sent no final answer");
            }
            response = reader.Read();
        }
    } catch (const std::exception&) {
        Disconnect();
        // A kept-alive connection the server had closed before it answered (its end of stream or its reset,
        // before a byte of the answer): the request was never taken up, so it goes once more on a fresh
        // connection. A server that stays silent may well have it: after a time-out it is not sent again.
        retryable = reused && peerClosed_ && reader.NothingReceived();
        throw;
    }
    if (response.connectionClosed || reader.HasUnreadBytes()) {
        Disconnect();
    }
    KeepCookies(target.host, response.headers);
    if (response.status < 200 || response.status > 299 || response.HasHeader("location")) {
        // The server's text, in GBK like every text it sends, cut between characters.
        std::string status = ansi::CutAtCharacter(response.statusLine, kMaxStatusInMessage);
        if (status.size() < response.statusLine.size()) {
            status += "...";
        }
        throw std::runtime_error(ansi::ToUtf8(status));
    }
    return std::move(response.body);
}

std::string SocketHttpClient::Get(const std::string& url) {
    const RequestUnderWay busy(busy_);
    if (!busy.Started()) {
        throw std::runtime_error("上一个请求尚未完成");
    }
    const Target target = ParseUrl(url);
    if (fd_ >= 0 && (connectedHost_ != target.host || connectedPort_ != target.port)) {
        Disconnect();
    }
    connectedHost_ = target.host;
    connectedPort_ = target.port;
    const std::string hostHeader =
        target.port == 80 ? target.host : target.host + ":" + std::to_string(target.port);
    bool retryable = false;
    try {
        return Exchange(target, hostHeader, retryable);
    } catch (const std::exception&) {
        if (!retryable) {
            throw;
        }
    }
    return Exchange(target, hostHeader, retryable);
}
