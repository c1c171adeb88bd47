#include "platform/basics/HttpResponse.h"

#include "platform/basics/AnsiText.h"
#include "platform/basics/AsciiText.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <stdexcept>

namespace {

constexpr size_t kMaxLineLength = size_t{64} * 1024;
constexpr size_t kMaxHeaderCount = 1000;

[[noreturn]] void Malformed(const std::string& what) {
    throw std::runtime_error(what);
}

// A piece of what the server sent, quoted in a message: its text is GBK like every server text, and a cut
// keeps its characters whole.
std::string Quoted(const std::string& bytes, size_t maxBytes) {
    return ansi::ToUtf8(ansi::CutAtCharacter(bytes, maxBytes));
}

bool ContainsToken(const std::string& value, const std::string& token) {
    const std::string lower = ascii::Lower(value);
    size_t pos = 0;
    while (pos <= lower.size()) {
        const auto comma = lower.find(',', pos);
        if (ascii::Trim(lower.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos)) ==
            token) {
            return true;
        }
        if (comma == std::string::npos) {
            break;
        }
        pos = comma + 1;
    }
    return false;
}

} // namespace

void HttpResponseReader::CheckBodySize(std::uint64_t size) const {
    if (size > maxBody_) {
        Malformed("The server's answer is longer than " + std::to_string(maxBody_) + " bytes");
    }
}

std::string HttpResponse::Header(const std::string& lowerName) const {
    const auto it = headers.find(lowerName);
    return it == headers.end() ? std::string() : it->second;
}

size_t HttpResponseReader::Fill() {
    if (begin_ == end_) {
        begin_ = end_ = 0;
    }
    const size_t n = source_(buffer_.data() + end_, buffer_.size() - end_);
    end_ += n;
    received_ += n;
    return n;
}

std::string HttpResponseReader::ReadLine() {
    std::string line;
    for (;;) {
        const auto* start = buffer_.data() + begin_;
        const auto* nl = static_cast<const char*>(std::memchr(start, '\n', end_ - begin_));
        if (nl) {
            line.append(start, nl);
            begin_ += static_cast<size_t>(nl - start) + 1;
            if (!line.empty() && line.back() == '\r') {
                line.pop_back();
            }
            headSize_ += line.size() + 2;
            return line;
        }
        line.append(start, end_ - begin_);
        begin_ = end_;
        if (line.size() > kMaxLineLength) {
            Malformed("The server sent a header line that is too long");
        }
        if (Fill() == 0) {
            Malformed(received_ == 0 ? "Connection Closed Gracefully."
                                     : "The server closed the connection in the middle of a response");
        }
    }
}

// Takes up to `count` bytes into `out`, in one block; returns how many arrived before the stream ended.
size_t HttpResponseReader::TakeBlock(std::string& out, size_t count) {
    size_t taken = 0;
    while (taken < count) {
        if (begin_ == end_ && Fill() == 0) {
            break;
        }
        const size_t take = std::min(count - taken, end_ - begin_);
        out.append(buffer_.data() + begin_, take);
        begin_ += take;
        taken += take;
    }
    return taken;
}

void HttpResponseReader::ReadExactly(std::string& out, std::uint64_t count, std::int64_t& runningTotal) {
    CheckBodySize(out.size() + count);
    // Progress is told per block of at most kBlockSize bytes.
    while (count > 0) {
        const auto block = static_cast<size_t>(std::min<std::uint64_t>(count, kBlockSize));
        if (TakeBlock(out, block) < block) {
            Malformed("Connection Closed Gracefully.");
        }
        count -= block;
        runningTotal += static_cast<std::int64_t>(block);
        if (progress_.work) {
            progress_.work(runningTotal);
        }
    }
}

void HttpResponseReader::ReadToEnd(std::string& out) {
    std::int64_t total = 0;
    // The tail after the last full block is not reported.
    while (TakeBlock(out, kBlockSize) == kBlockSize) {
        CheckBodySize(out.size());
        total += static_cast<std::int64_t>(kBlockSize);
        if (progress_.work) {
            progress_.work(total);
        }
    }
    CheckBodySize(out.size());
}

void HttpResponseReader::ReadChunked(HttpResponse& response) {
    for (;;) {
        const std::string line = ReadLine();
        const std::string sizeText = ascii::Trimmed(line.substr(0, line.find(';')));
        if (sizeText.empty() || sizeText.size() > 15 ||
            !std::all_of(sizeText.begin(), sizeText.end(),
                         [](unsigned char c) { return std::isxdigit(c); })) {
            Malformed("The server sent a chunk size that is not a hexadecimal number: " + Quoted(line, 80));
        }
        const auto size = std::stoull(sizeText, nullptr, 16);
        if (size == 0) {
            break;
        }
        if (progress_.begin) {
            progress_.begin(static_cast<std::int64_t>(size));
        }
        std::int64_t chunkTotal = 0;
        ReadExactly(response.body, size, chunkTotal);
        if (!ReadLine().empty()) {
            Malformed("The server sent a chunk longer than its size");
        }
    }
    // Trailers, up to the empty line.
    headSize_ = 0;
    for (size_t n = 0; !ReadLine().empty(); ++n) {
        if (n > kMaxHeaderCount) {
            Malformed("The server sent too many trailer lines");
        }
        if (headSize_ > kMaxHeadSize) {
            Malformed("The server sent too many header bytes");
        }
    }
}

HttpResponse HttpResponseReader::Read(bool headRequest) {
    HttpResponse response;
    headSize_ = 0;
    ReadStatusLine(response);
    ReadHeaders(response);
    const std::string connection = response.Header("connection");
    response.connectionClosed = ContainsToken(connection, "close") ||
                                (response.minorVersion == 0 && !ContainsToken(connection, "keep-alive"));
    const bool noBody =
        headRequest || response.status / 100 == 1 || response.status == 204 || response.status == 304;
    if (!noBody) {
        ReadBody(response);
    }
    return response;
}

void HttpResponseReader::ReadStatusLine(HttpResponse& response) {
    response.statusLine = ReadLine();
    const std::string& sl = response.statusLine;
    if (sl.size() < 12 || sl.compare(0, 7, "HTTP/1.") != 0 ||
        !std::isdigit(static_cast<unsigned char>(sl[7])) || sl[8] != ' ' ||
        !std::all_of(sl.begin() + 9, sl.begin() + 12, [](unsigned char c) { return std::isdigit(c); }) ||
        (sl.size() > 12 && sl[12] != ' ')) {
        Malformed("The server sent an invalid status line: " + Quoted(sl, 80));
    }
    response.minorVersion = sl[7] - '0';
    response.status = std::stoi(sl.substr(9, 3));
}

void HttpResponseReader::ReadHeaders(HttpResponse& response) {
    for (;;) {
        const std::string line = ReadLine();
        if (line.empty()) {
            return;
        }
        if (headSize_ > kMaxHeadSize) {
            Malformed("The server sent too many header bytes");
        }
        const auto colon = line.find(':');
        if (colon == std::string::npos || colon == 0 || response.headers.size() >= kMaxHeaderCount) {
            Malformed("The server sent an invalid header line: " + Quoted(line, 80));
        }
        response.headers.emplace(ascii::Lower(ascii::Trimmed(line.substr(0, colon))),
                                 ascii::Trimmed(line.substr(colon + 1)));
    }
}

// By chunks, else by Content-Length, else up to the end of the stream, which then closes the connection.
void HttpResponseReader::ReadBody(HttpResponse& response) {
    if (ContainsToken(response.Header("transfer-encoding"), "chunked")) {
        ReadChunked(response);
        return;
    }
    if (response.HasHeader("content-length")) {
        const std::string text = response.Header("content-length");
        if (text.empty() || text.size() > 18 ||
            !std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); })) {
            Malformed("The server sent an invalid Content-Length: " + Quoted(text, 40));
        }
        const auto length = std::stoull(text);
        if (progress_.begin) {
            progress_.begin(static_cast<std::int64_t>(length));
        }
        std::int64_t total = 0;
        ReadExactly(response.body, length, total);
        return;
    }
    if (progress_.begin) {
        progress_.begin(0);
    }
    ReadToEnd(response.body);
    response.connectionClosed = true;
}
