#pragma once

#include "platform/basics/HttpClient.h"

#include <chrono>
#include <map>
#include <string>
#include <vector>

// HTTP/1.1 over POSIX sockets, with the request the version check sends to the letter. While it looks up the
// host, connects or waits for data the application's event loop keeps running (the anti-freeze), so timers,
// menus and browser events go on during a request. One request at a time: a second one while the first is
// under way fails at once. Everything a server controls is bounded: the time without a byte, the size of the
// answer, the cookies it may set.
class SocketHttpClient final : public HttpClient {
public:
    SocketHttpClient();
    ~SocketHttpClient() override;
    SocketHttpClient(const SocketHttpClient&) = delete;
    SocketHttpClient& operator=(const SocketHttpClient&) = delete;

    std::string Get(const std::string& url) override;

    // The exact bytes of a GET for `path` on `hostHeader`, with `cookies` ("a=1; b=2") when not empty.
    static std::string BuildRequest(const std::string& path, const std::string& hostHeader,
                                    const std::string& cookies);

    // Cookie limits, as browsers keep them: the bytes of one cookie's name and value, and cookies per host.
    static constexpr size_t kMaxCookieSize = 4096;
    static constexpr size_t kMaxCookiesPerHost = 50;

    // Seams: how long connecting may take, how long the server may stay silent, how long the body may be.
    // Connecting gives up where the original platform's connect did, after its three attempts (3 + 6 + 12 s):
    // the showing's check runs before the main window appears, so a host behind a firewall that drops the
    // attempts must not keep the screen empty for long.
    std::chrono::milliseconds connectTimeout{std::chrono::seconds(21)};
    std::chrono::milliseconds readTimeout{std::chrono::seconds(30)};
    // A server that drips a byte now and then stays within readTimeout; the whole answer has this long.
    std::chrono::milliseconds answerTimeout{std::chrono::seconds(60)};
    std::uint64_t maxBody = std::uint64_t{64} * 1024;

private:
    struct Target {
        std::string host;
        int port = 80;
        std::string path;
    };
    struct Cookies {
        std::map<std::string, std::string> values;
        std::vector<std::string> order;
    };
    static Target ParseUrl(const std::string& url);
    void Connect(const Target& target);
    void Disconnect();
    bool KeptConnectionIsClean() const;
    void SendAll(const std::string& bytes);
    size_t Receive(char* buffer, size_t size);
    std::string CookieLine(const std::string& host) const;
    void KeepCookies(const std::string& host, const std::multimap<std::string, std::string>& headers);
    std::string Exchange(const Target& target, const std::string& hostHeader, bool& retryable);

    int fd_ = -1;
    std::chrono::steady_clock::time_point answerDeadline_;
    std::string connectedHost_;
    int connectedPort_ = 0;
    bool busy_ = false;
    // The server closed or reset the connection (rather than staying silent).
    bool peerClosed_ = false;
    std::map<std::string, Cookies> cookies_; // by host
};
