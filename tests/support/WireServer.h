#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A scripted HTTP server on 127.0.0.1 for wire tests: it reads each request up to its empty line, records the
// bytes, and lets the test's handler answer on the socket. Connections are kept open between requests until
// the handler says otherwise.
class WireServer {
public:
    enum class After { KeepOpen, Close };
    // Answers one request on `fd`; `index` counts requests across all connections.
    using Handler = std::function<After(int fd, const std::string& request, int index)>;

    explicit WireServer(Handler handler);
    ~WireServer();
    WireServer(const WireServer&) = delete;
    WireServer& operator=(const WireServer&) = delete;

    int port() const { return port_; }
    std::string Url(const std::string& path = "/sikao/down/pro/zarnik.asp") const;
    std::vector<std::string> Requests();
    int Connections() const { return connections_; }

    static void Send(int fd, const std::string& bytes);

private:
    void Run();
    void Serve(int fd);

    Handler handler_;
    int listenFd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> connections_{0};
    std::atomic<int> index_{0};
    std::mutex mutex_;
    std::vector<std::string> requests_;
    std::vector<std::thread> workers_;
    std::thread acceptor_;
};
