#include "platform/basics/SocketHttpClient.h"
#include "tests/support/CaseNames.h"
#include "tests/support/WireServer.h"

#include <QCoreApplication>
#include <QTimer>
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>
#include <utility>

namespace {

using After = WireServer::After;

std::string Response(const std::string& head, const std::string& body) {
    return head + "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

// Answers every request with the same bytes.
WireServer::Handler Always(std::string bytes, After after = After::KeepOpen) {
    return [bytes = std::move(bytes), after](int fd, const std::string&, int) {
        WireServer::Send(fd, bytes);
        return after;
    };
}

std::string Failure(SocketHttpClient& client, const std::string& url) {
    try {
        client.Get(url);
        return "no failure";
    } catch (const std::exception& e) {
        return e.what();
    }
}

// The version query as the design writes it: its lines in this order, each ending in CR LF, then an empty
// line. The port stands in the Host line because it is not 80.
std::string DesignedVersionQuery(int port, const std::string& cookies = "") {
    const std::vector<std::string> lines = {
        "GET /sikao/down/pro/zarnik.asp HTTP/1.1",
        "Content-Type: text/html",
        "Host: 127.0.0.1:" + std::to_string(port),
        "Accept: text/html, */*",
        "User-Agent: Mozilla/3.0 (compatible; Indy Library)",
    };
    std::string request;
    for (const std::string& line : lines) {
        request += line + "\r\n";
    }
    if (!cookies.empty()) {
        request += "Cookie: " + cookies + "\r\n";
    }
    return request + "\r\n";
}

TEST(HttpClientWire, SendsTheVersionQueryAsDesignedWithItsCookiesLast) {
    WireServer server([](int fd, const std::string&, int index) {
        WireServer::Send(fd, "HTTP/1.1 200 OK\r\n" + std::string(index == 0 ? "Set-Cookie: s=1\r\n" : "") +
                                 "Content-Length: 3\r\n\r\n1.0");
        return After::KeepOpen;
    });
    const std::string address =
        "http://127.0.0.1:" + std::to_string(server.port()) + "/sikao/down/pro/zarnik.asp";
    SocketHttpClient client;
    EXPECT_EQ(client.Get(address), "1.0");
    EXPECT_EQ(client.Get(address), "1.0");
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0], DesignedVersionQuery(server.port()));
    EXPECT_EQ(requests[1], DesignedVersionQuery(server.port(), "s=1"));
}

struct BodyCase {
    const char* name;
    std::string response;
    std::string body;
    std::vector<std::string> events;
};

void PrintTo(const BodyCase& c, std::ostream* os) {
    *os << c.name;
}

class HttpBodies : public ::testing::TestWithParam<BodyCase> {};

TEST_P(HttpBodies, AreTakenByteForByteWithProgress) {
    const auto& c = GetParam();
    WireServer server(Always(c.response, After::Close));
    SocketHttpClient client;
    std::vector<std::string> events;
    client.OnWorkBegin = [&](std::int64_t n) { events.push_back("begin " + std::to_string(n)); };
    client.OnWork = [&](std::int64_t n) { events.push_back("work " + std::to_string(n)); };
    EXPECT_EQ(client.Get(server.Url()), c.body);
    EXPECT_EQ(events, c.events);
}

const std::string k60k(60000, 'v');
const std::string k40k(40000, 'c');

INSTANTIATE_TEST_SUITE_P(
    Table, HttpBodies,
    ::testing::Values(
        BodyCase{"content_length", Response("HTTP/1.1 200 OK", "2.0\r\n"), "2.0\r\n", {"begin 5", "work 5"}},
        BodyCase{"large_in_blocks",
                 Response("HTTP/1.1 200 OK", k60k),
                 k60k,
                 {"begin 60000", "work 32768", "work 60000"}},
        BodyCase{"empty", Response("HTTP/1.1 200 OK", ""), "", {"begin 0"}},
        BodyCase{"chunked",
                 "HTTP/1.1 200 OK\r\nTransfer-Encoding: "
                 "chunked\r\n\r\n3\r\n1.0\r\n2;ext=1\r\n\x01\xFF\r\n0\r\nX-T: 1\r\n\r\n",
                 "1.0\x01\xFF",
                 {"begin 3", "work 3", "begin 2", "work 2"}},
        BodyCase{"close_delimited", "HTTP/1.0 200 OK\r\n\r\n" + k40k, k40k, {"begin 0", "work 32768"}},
        BodyCase{"interim_answers_skipped",
                 "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 102 Processing\r\n\r\n" +
                     Response("HTTP/1.1 200 OK", "3.1"),
                 "3.1",
                 {"begin 3", "work 3"}},
        BodyCase{"gbk_bytes_untouched",
                 Response("HTTP/1.1 200 OK", "\xC3\xF1\xB7\xA8"),
                 "\xC3\xF1\xB7\xA8",
                 {"begin 4", "work 4"}}),
    CaseName());

struct FailureCase {
    const char* name;
    std::string response;
    std::string message;
};

void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.name;
}

class HttpFailures : public ::testing::TestWithParam<FailureCase> {};

TEST_P(HttpFailures, RaiseWithAClearMessage) {
    const auto& c = GetParam();
    WireServer server(Always(c.response, After::Close));
    SocketHttpClient client;
    EXPECT_EQ(Failure(client, server.Url()), c.message);
}

INSTANTIATE_TEST_SUITE_P(
    Table, HttpFailures,
    ::testing::Values(
        FailureCase{"ok_with_location", "HTTP/1.1 200 OK\r\nLocation: /x\r\nContent-Length: 3\r\n\r\n1.0",
                    "HTTP/1.1 200 OK"},
        FailureCase{"redirect",
                    "HTTP/1.1 302 Found\r\nLocation: http://elsewhere/\r\nContent-Length: 0\r\n\r\n",
                    "HTTP/1.1 302 Found"},
        FailureCase{"not_found", Response("HTTP/1.1 404 Not Found", "<h1>404</h1>"),
                    "HTTP/1.1 404 Not Found"},
        FailureCase{"server_error", Response("HTTP/1.1 500 Internal Server Error", "oops"),
                    "HTTP/1.1 500 Internal Server Error"},
        FailureCase{"garbage_status", "SSH-2.0-OpenSSH\r\n\r\n",
                    "The server sent an invalid status line: SSH-2.0-OpenSSH"},
        FailureCase{"header_without_colon", "HTTP/1.1 200 OK\r\nbroken header\r\n\r\n",
                    "The server sent an invalid header line: broken header"},
        FailureCase{"chunk_size_not_hex",
                    "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\nab\r\n0\r\n\r\n",
                    "The server sent a chunk size that is not a hexadecimal number: zz"},
        FailureCase{"bad_content_length", "HTTP/1.1 200 OK\r\nContent-Length: -5\r\n\r\n",
                    "The server sent an invalid Content-Length: -5"},
        FailureCase{"body_shorter_than_announced", "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\n1.0",
                    "Connection Closed Gracefully."},
        FailureCase{"closed_without_answer", "", "Connection Closed Gracefully."},
        FailureCase{"announced_too_long", "HTTP/1.1 200 OK\r\nContent-Length: 1000000\r\n\r\n",
                    "The server's answer is longer than 65536 bytes"},
        FailureCase{"long_status_line_cut", Response("HTTP/1.1 500 " + std::string(4000, 'E'), ""),
                    "HTTP/1.1 500 " + std::string(147, 'E') + "..."},
        // The server's words are GBK, like every text it sends.
        FailureCase{"status_text_in_gbk", Response("HTTP/1.1 404 \xCE\xB4\xD5\xD2\xB5\xBD", ""),
                    "HTTP/1.1 404 未找到"},
        // 13 bytes and 73 double-byte characters make 159: the 74th would be cut in two at 160.
        FailureCase{"long_gbk_status_cut_between_characters",
                    Response(
                        "HTTP/1.1 500 " +
                            [] {
                                std::string text;
                                for (int i = 0; i < 100; ++i) {
                                    text += "\xCE\xB4";
                                }
                                return text;
                            }(),
                        ""),
                    "HTTP/1.1 500 " +
                        [] {
                            std::string text;
                            for (int i = 0; i < 73; ++i) {
                                text += "未";
                            }
                            return text;
                        }() +
                        "..."},
        FailureCase{"garbage_status_in_gbk", "\xC0\xAC\xBB\xF8\r\n\r\n",
                    "The server sent an invalid status line: 垃圾"},
        FailureCase{"head_too_large",
                    "HTTP/1.1 200 OK\r\n" +
                        [] {
                            std::string head;
                            for (int i = 0; i < 100; ++i) {
                                head += "X-Filler: " + std::string(1000, 'f') + "\r\n";
                            }
                            return head;
                        }() +
                        "\r\n",
                    "The server sent too many header bytes"},
        FailureCase{"never_a_final_answer",
                    [] {
                        std::string interim;
                        for (int i = 0; i < 30; ++i) {
                            interim += "HTTP/1.1 100 Continue\r\n\r\n";
                        }
                        return interim;
                    }(),
                    "The server sent no final answer"}),
    CaseName());

// A server that keeps sending `piece` every `pause` until the client goes away (or a bound is reached).
WireServer::Handler Endless(std::string head, std::string piece, std::chrono::milliseconds pause) {
    return [head = std::move(head), piece = std::move(piece), pause](int fd, const std::string&, int) {
        ::send(fd, head.data(), head.size(), MSG_NOSIGNAL);
        for (int i = 0; i < 200'000; ++i) {
            if (::send(fd, piece.data(), piece.size(), MSG_NOSIGNAL) < 0) {
                break;
            }
            std::this_thread::sleep_for(pause);
        }
        return After::Close;
    };
}

TEST(HttpClientWire, HostileServersEndInAFailureWithinTheirBounds) {
    struct Case {
        const char* name;
        WireServer::Handler handler;
        std::string message;
        // The whole answer's bound: short where it is the bound that must trip, long where the length bound
        // must come first however slowly a loaded machine reads the bytes.
        std::chrono::milliseconds answerTimeout;
    };
    const std::chrono::milliseconds none(0);
    const std::chrono::milliseconds trips(500);
    const std::chrono::milliseconds ample(20'000);
    const Case cases[] = {
        {"silent",
         [](int, const std::string&, int) {
             std::this_thread::sleep_for(std::chrono::milliseconds(700));
             return After::Close;
         },
         "Read timed out.", trips},
        {"slow_drip", Endless("HTTP/1.1 200 OK\r\n", "X", std::chrono::milliseconds(40)), "Read timed out.",
         trips},
        {"endless_close_delimited", Endless("HTTP/1.0 200 OK\r\n\r\n", std::string(4096, 'z'), none),
         "The server's answer is longer than 65536 bytes", ample},
        {"endless_chunked",
         Endless("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n",
                 "400\r\n" + std::string(1024, 'z') + "\r\n", none),
         "The server's answer is longer than 65536 bytes", ample},
    };
    for (const auto& c : cases) {
        WireServer server(c.handler);
        SocketHttpClient client;
        client.readTimeout = std::chrono::milliseconds(200);
        client.answerTimeout = c.answerTimeout;
        EXPECT_EQ(Failure(client, server.Url()), c.message) << c.name;
    }
}

TEST(HttpClientWire, AStrayAnswerNeverBecomesTheNextOne) {
    WireServer server([](int fd, const std::string&, int index) {
        if (index == 0) {
            // A complete answer, then one nobody asked for.
            WireServer::Send(fd, Response("HTTP/1.1 200 OK", "first") + Response("HTTP/1.1 200 OK", "stray"));
        } else {
            WireServer::Send(fd, Response("HTTP/1.1 200 OK", "second"));
        }
        return After::KeepOpen;
    });
    SocketHttpClient client;
    EXPECT_EQ(client.Get(server.Url()), "first");
    EXPECT_EQ(client.Get(server.Url()), "second");
    EXPECT_EQ(server.Connections(), 2);
}

TEST(HttpClientWire, AHalfReceivedAnswerOnAKeptConnectionIsNotSentAgain) {
    WireServer server([](int fd, const std::string&, int index) {
        if (index == 0) {
            WireServer::Send(fd, Response("HTTP/1.1 200 OK", "1.0"));
            return After::KeepOpen;
        }
        WireServer::Send(fd, "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\n1.");
        return After::Close;
    });
    SocketHttpClient client;
    EXPECT_EQ(client.Get(server.Url()), "1.0");
    EXPECT_EQ(Failure(client, server.Url()), "Connection Closed Gracefully.");
    EXPECT_EQ(server.Requests().size(), 2u);
}

TEST(HttpClientWire, AnotherHostGetsAConnectionOfItsOwn) {
    WireServer a(Always(Response("HTTP/1.1 200 OK", "a")));
    WireServer b(Always(Response("HTTP/1.1 200 OK", "b")));
    SocketHttpClient client;
    EXPECT_EQ(client.Get(a.Url()), "a");
    EXPECT_EQ(client.Get(b.Url()), "b");
    EXPECT_EQ(client.Get(a.Url()), "a");
    // The same server under another name is another host: the connection kept for the first is not used.
    EXPECT_EQ(client.Get("http://localhost:" + std::to_string(a.port()) + "/x"), "a");
    EXPECT_EQ(a.Requests().size(), 3u);
    EXPECT_EQ(b.Requests().size(), 1u);
    EXPECT_EQ(a.Connections(), 3);
}

TEST(HttpClientWire, CookiesAreBoundedAndStayWithTheirHost) {
    WireServer server([](int fd, const std::string&, int index) {
        std::string cookies;
        if (index == 0) {
            for (int i = 0; i < 60; ++i) {
                cookies += "Set-Cookie: c" + std::to_string(i) + "=" + std::string(100, 'v') + "\r\n";
            }
            cookies += "Set-Cookie: huge=" + std::string(5000, 'h') + "\r\n";
        }
        WireServer::Send(fd, "HTTP/1.1 200 OK\r\n" + cookies + "Content-Length: 1\r\n\r\nx");
        return After::KeepOpen;
    });
    SocketHttpClient client;
    client.Get(server.Url());
    client.Get(server.Url());
    const std::string port = std::to_string(server.port());
    client.Get("http://localhost:" + port + "/sikao/down/pro/zarnik.asp");
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 3u);
    // The newest fifty, the oversized one refused.
    EXPECT_EQ(requests[1].find("c9="), std::string::npos);
    EXPECT_NE(requests[1].find("Cookie: c10=" + std::string(100, 'v') + "; c11="), std::string::npos);
    EXPECT_NE(requests[1].find("; c59=" + std::string(100, 'v') + "\r\n"), std::string::npos);
    EXPECT_EQ(requests[1].find("huge="), std::string::npos);
    // Another host gets none of them.
    EXPECT_EQ(requests[2].find("Cookie:"), std::string::npos);
    EXPECT_NE(requests[2].find("Host: localhost:" + port), std::string::npos);
}

TEST(HttpClientWire, SendsBackTheCookiesItWasGiven) {
    WireServer server([](int fd, const std::string&, int index) {
        const std::string cookie = index == 0   ? "Set-Cookie: a=1; Path=/\r\n"
                                   : index == 1 ? "Set-Cookie: b=2\r\nSet-Cookie: a=3\r\n"
                                                : "";
        WireServer::Send(fd, "HTTP/1.1 200 OK\r\n" + cookie + "Content-Length: 1\r\n\r\nx");
        return After::KeepOpen;
    });
    SocketHttpClient client;
    for (int i = 0; i < 3; ++i) {
        client.Get(server.Url());
    }
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].find("Cookie:"), std::string::npos);
    EXPECT_NE(requests[1].find("\r\nCookie: a=1\r\n"), std::string::npos);
    EXPECT_NE(requests[2].find("\r\nCookie: a=3; b=2\r\n"), std::string::npos);
    EXPECT_EQ(server.Connections(), 1); // one kept-alive connection carried all three
}

TEST(HttpClientWire, RetriesCleanlyWhenTheServerClosedAKeptConnection) {
    WireServer server([](int fd, const std::string&, int) {
        WireServer::Send(fd, Response("HTTP/1.1 200 OK", "1.0"));
        return After::Close; // without saying so in the response
    });
    SocketHttpClient client;
    EXPECT_EQ(client.Get(server.Url()), "1.0");
    // Give the server time to close its side, so the client's kept connection is dead when reused.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(client.Get(server.Url()), "1.0");
    EXPECT_EQ(server.Connections(), 2);
}

// The second request goes on the connection the first one left open; the server then answers it (or not) as
// the row says. Only a connection the server closed before a byte of its answer carries the request again.
struct KeptConnectionCase {
    const char* name;
    std::function<After(int fd)> second;
    std::string result;
    size_t requests;
};

void PrintTo(const KeptConnectionCase& c, std::ostream* os) {
    *os << c.name;
}

class KeptConnection : public ::testing::TestWithParam<KeptConnectionCase> {};

TEST_P(KeptConnection, CarriesTheRequestAgainOnlyWhenTheServerHadClosedIt) {
    const auto& c = GetParam();
    WireServer server([&](int fd, const std::string&, int index) {
        if (index == 1) {
            return c.second(fd);
        }
        WireServer::Send(fd, Response("HTTP/1.1 200 OK", "1.0"));
        return After::KeepOpen;
    });
    SocketHttpClient client;
    client.readTimeout = std::chrono::milliseconds(300);
    client.answerTimeout = std::chrono::milliseconds(600);
    EXPECT_EQ(client.Get(server.Url()), "1.0");
    std::string result;
    try {
        result = client.Get(server.Url());
    } catch (const std::exception& e) {
        result = e.what();
    }
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(server.Requests().size(), c.requests);
}

INSTANTIATE_TEST_SUITE_P(Table, KeptConnection,
                         ::testing::Values(KeptConnectionCase{"closed_before_answering",
                                                              [](int) { return After::Close; }, "1.0", 3},
                                           KeptConnectionCase{"reset_before_answering",
                                                              [](int fd) {
                                                                  const linger reset{1, 0};
                                                                  ::setsockopt(fd, SOL_SOCKET, SO_LINGER,
                                                                               &reset, sizeof reset);
                                                                  return After::Close;
                                                              },
                                                              "1.0", 3},
                                           KeptConnectionCase{"silent",
                                                              [](int) {
                                                                  std::this_thread::sleep_for(
                                                                      std::chrono::milliseconds(900));
                                                                  return After::Close;
                                                              },
                                                              "Read timed out.", 2}),
                         CaseName());

TEST(HttpClientWire, KeepsTheEventLoopLiveWhileTheServerIsSilent) {
    std::atomic<bool> answer{false};
    WireServer server([&](int fd, const std::string&, int) {
        while (!answer) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        WireServer::Send(fd, Response("HTTP/1.1 200 OK", "late"));
        return After::Close;
    });
    SocketHttpClient client;
    // A fast timer keeps its pace during the wait (no slices in which nothing runs), and a request of its
    // own on the same client fails at once.
    int ticks = 0;
    std::string nested;
    QTimer timer;
    timer.setInterval(5);
    QObject::connect(&timer, &QTimer::timeout, &timer, [&] {
        if (++ticks == 1) {
            nested = Failure(client, server.Url());
        }
        if (ticks == 40) {
            answer = true;
        }
    });
    timer.start();
    EXPECT_EQ(client.Get(server.Url()), "late");
    EXPECT_GE(ticks, 40);
    EXPECT_EQ(nested, "上一个请求尚未完成");
    EXPECT_EQ(server.Requests().size(), 1u);
}

TEST(HttpClientWire, RefusedPortAndConnectTimeOut) {
    // A port nobody listens on.
    int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(probe, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    socklen_t len = sizeof addr;
    ::getsockname(probe, reinterpret_cast<sockaddr*>(&addr), &len);
    const int freePort = ntohs(addr.sin_port);
    ::close(probe);
    SocketHttpClient client;
    EXPECT_EQ(Failure(client, "http://127.0.0.1:" + std::to_string(freePort) + "/"),
              "Socket Error # 10061\r\nConnection refused.");

    // A listener whose backlog is full drops further handshakes, so connecting hangs until the limit.
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    addr.sin_port = 0;
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ASSERT_EQ(::listen(listener, 0), 0);
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len);
    std::vector<int> fillers;
    for (int i = 0; i < 4; ++i) {
        const int f = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        // Non-blocking: the handshake is left pending on purpose, so "in progress" is the expected answer.
        static_cast<void>(::connect(f, reinterpret_cast<sockaddr*>(&addr), sizeof addr));
        fillers.push_back(f);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    client.connectTimeout = std::chrono::milliseconds(600);
    EXPECT_EQ(Failure(client, "http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/"),
              "Connect timed out.");
    for (int f : fillers) {
        ::close(f);
    }
    ::close(listener);

    EXPECT_EQ(Failure(client, "http://no-such-host.invalid/"), "Socket Error # 11001\r\nHost not found.");
}

// A lookup that cannot start for want of file handles is the program's trouble, not an unknown host.
TEST(HttpClientWire, ALookupThatCannotStartIsNotAnUnknownHost) {
    SocketHttpClient client;
    // The same failure with handles to spare first: the sanitizers' runtime needs handles of its own the
    // first time it checks a type on this path, and would report the types as broken without them.
    EXPECT_EQ(Failure(client, "http://no-such-host.invalid/"), "Socket Error # 11001\r\nHost not found.");
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
    std::vector<int> fillers;
    {
        rlimit low = saved;
        low.rlim_cur = 64;
        ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &low), 0);
        for (int f = ::dup(0); f >= 0; f = ::dup(0)) {
            fillers.push_back(f);
        }
    }
    const std::string failure = Failure(client, "http://no-such-host.invalid/");
    for (int f : fillers) {
        ::close(f);
    }
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &saved), 0);
    EXPECT_EQ(failure, "Socket Error # 24\r\nToo many open files");
}

} // namespace
