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

// One request at a time: the first guard over `flag` marks a request as under way for as long as it lives (a
// failure included); one made while it lives has not started, so that a press, a tick or a nested call that
// comes while the answer is awaited can tell, and leaves the mark to the guard that set it.
class RequestUnderWay {
public:
    explicit RequestUnderWay(bool& flag) : flag_(flag), started_(!flag) { flag_ = true; }
    ~RequestUnderWay() {
        if (started_) {
            flag_ = false;
        }
    }
    RequestUnderWay(const RequestUnderWay&) = delete;
    RequestUnderWay& operator=(const RequestUnderWay&) = delete;

    bool Started() const { return started_; }

private:
    bool& flag_;
    const bool started_;
};
