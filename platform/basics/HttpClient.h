#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

// The HTTP client a window holds: one GET at a time, the body returned byte for byte, a failure thrown as
// std::runtime_error with a message fit for the error box.
class HttpClient {
public:
    virtual ~HttpClient() = default;
    virtual std::string Get(const std::string& url) = 0;

    // Reading a body begins, with the expected total (Content-Length, a chunk's size, or 0).
    std::function<void(std::int64_t expected)> OnWorkBegin;
    // Reading goes on, with the running count of body bytes.
    std::function<void(std::int64_t count)> OnWork;
};

using HttpClientFactory = std::function<std::unique_ptr<HttpClient>()>;

// Marks a window's request as under way for as long as it lives (a failure included), so that a press or a
// tick that comes while the window waits for its answer can tell.
class RequestUnderWay {
public:
    explicit RequestUnderWay(bool& flag) : flag_(flag) { flag_ = true; }
    ~RequestUnderWay() { flag_ = false; }
    RequestUnderWay(const RequestUnderWay&) = delete;
    RequestUnderWay& operator=(const RequestUnderWay&) = delete;

private:
    bool& flag_;
};
