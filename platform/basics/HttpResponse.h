#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

// Reads one HTTP/1.x response from a byte source: status line, headers, and the body by Content-Length, by
// chunks, or up to the end of the stream. Malformed input throws std::runtime_error; it never reads more
// than the source gives.
struct HttpResponse {
    std::string statusLine;
    int status = 0;
    int minorVersion = 1;
    // Header names in lower case; every value of a repeated header, in order.
    std::multimap<std::string, std::string> headers;
    std::string body;
    // The server's last word: the connection cannot carry another request.
    bool connectionClosed = false;

    bool HasHeader(const std::string& lowerName) const { return headers.count(lowerName) != 0; }
    std::string Header(const std::string& lowerName) const;
};

class HttpResponseReader {
public:
    // Reads up to `size` bytes into `buffer`; 0 means the peer closed the connection.
    using Source = std::function<size_t(char* buffer, size_t size)>;
    struct Progress {
        std::function<void(std::int64_t expected)> begin;
        std::function<void(std::int64_t count)> work;
    };

    static constexpr size_t kBlockSize = 32768;
    // The status line and headers together; no real server comes near it.
    static constexpr size_t kMaxHeadSize = size_t{64} * 1024;

    // `maxBody`: a longer body is a failure, found as soon as it is announced or exceeded.
    HttpResponseReader(Source source, Progress progress, std::uint64_t maxBody = UINT64_MAX)
        : source_(std::move(source)), progress_(std::move(progress)), maxBody_(maxBody) {}

    // `headRequest`: the response has no body whatever its headers say.
    HttpResponse Read(bool headRequest = false);
    // True while nothing of the response has arrived yet (a reused connection the server had closed).
    bool NothingReceived() const { return received_ == 0; }
    // True when bytes beyond the response arrived with it: the connection is out of step.
    bool HasUnreadBytes() const { return begin_ != end_; }

private:
    void ReadStatusLine(HttpResponse& response);
    void ReadHeaders(HttpResponse& response);
    void ReadBody(HttpResponse& response);
    std::string ReadLine();
    size_t TakeBlock(std::string& out, size_t count);
    void ReadExactly(std::string& out, std::uint64_t count, std::int64_t& runningTotal);
    void ReadToEnd(std::string& out);
    void ReadChunked(HttpResponse& response);
    size_t Fill();
    void CheckBodySize(std::uint64_t size) const;

    Source source_;
    Progress progress_;
    std::vector<char> buffer_ = std::vector<char>(kBlockSize);
    size_t begin_ = 0;
    size_t end_ = 0;
    std::uint64_t received_ = 0;
    std::uint64_t maxBody_;
    size_t headSize_ = 0;
};
