#pragma once

#include "platform/HttpClient.h"

#include <chrono>
#include <map>

// HTTP/1.1 over POSIX sockets, with the request the version check sends to the letter. While it connects or
// waits for data it lets the application run its pending events (the anti-freeze), so timers, menus and
// browser events go on during a request. One request at a time: a second one while the first is under way
// fails at once.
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

    // Seams: how long connecting may take, and what runs while waiting.
    std::chrono::milliseconds connectTimeout{std::chrono::seconds(120)};
    std::function<void()> pumpEvents;

private:
    struct Target {
        std::string host;
        int port = 80;
        std::string path;
    };
    static Target ParseUrl(const std::string& url);
    void Connect(const Target& target);
    void Disconnect();
    void SendAll(const std::string& bytes);
    size_t Receive(char* buffer, size_t size);
    std::string CookieLine() const;
    void KeepCookies(const std::multimap<std::string, std::string>& headers);
    std::string Exchange(const Target& target, const std::string& request, bool& retryable);

    int fd_ = -1;
    std::string connectedHost_;
    int connectedPort_ = 0;
    bool busy_ = false;
    std::map<std::string, std::string> cookies_;
    std::vector<std::string> cookieOrder_;
};
