#include "platform/basics/AnsiText.h"

#include <cerrno>
#include <iconv.h>
#include <stdexcept>

namespace {

// iconv_open's failure value, as its manual gives it.
iconv_t FailedOpen() {
    // NOLINTNEXTLINE(performance-no-int-to-ptr): a marker value, never dereferenced
    return reinterpret_cast<iconv_t>(-1);
}

// One iconv conversion of a whole buffer; on a sequence the target cannot hold (or the source does not
// contain validly) it writes '?' and skips `skipOnError(input)` source bytes, so the conversion never stops
// early.
// One conversion descriptor per direction and thread, opened on first use: opening one costs more than most
// of the conversions the program makes (an INI value, an address, a character).
class Descriptor {
public:
    Descriptor(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Descriptor() {
        if (cd_ != FailedOpen()) {
            iconv_close(cd_);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    iconv_t Get() const {
        if (cd_ == FailedOpen()) {
            throw std::runtime_error("iconv cannot convert between GBK and UTF-8");
        }
        iconv(cd_, nullptr, nullptr, nullptr, nullptr); // a fresh start
        return cd_;
    }

private:
    iconv_t cd_;
};

template <typename SkipFn>
std::string Convert(const Descriptor& descriptor, const std::string& input, SkipFn skipOnError) {
    iconv_t cd = descriptor.Get();
    std::string out;
    out.reserve(input.size() * 2);
    char* in = const_cast<char*>(input.data());
    size_t inLeft = input.size();
    char buffer[4096];
    while (inLeft > 0) {
        char* outPtr = buffer;
        size_t outLeft = sizeof buffer;
        const size_t rc = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
        out.append(buffer, static_cast<size_t>(outPtr - buffer));
        if (rc != static_cast<size_t>(-1)) {
            break;
        }
        if (errno == E2BIG) {
            continue;
        }
        // EILSEQ or EINVAL (a sequence cut off at the end): replace and go on.
        out.push_back('?');
        const size_t skip = std::min(inLeft, skipOnError(reinterpret_cast<const unsigned char*>(in), inLeft));
        in += skip;
        inLeft -= skip;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    return out;
}

size_t Utf8SequenceLength(const unsigned char* p, size_t left) {
    size_t len = 1;
    if (p[0] >= 0xF0) {
        len = 4;
    } else if (p[0] >= 0xE0) {
        len = 3;
    } else if (p[0] >= 0xC0) {
        len = 2;
    }
    return std::min(len, left);
}

size_t GbkSequenceLength(const unsigned char* p, size_t left) {
    // A lead byte followed by a byte that cannot trail is dropped alone, so the next character survives.
    if (ansi::IsLeadByte(p[0]) && left >= 2 && p[1] >= 0x40 && p[1] != 0x7F && p[1] != 0xFF) {
        return 2;
    }
    return 1;
}

} // namespace

namespace ansi {

AnsiString FromUtf8(const std::string& text) {
    thread_local const Descriptor toGbk("GBK", "UTF-8");
    return Convert(toGbk, text, Utf8SequenceLength);
}

AnsiString FromWide(const QString& text) {
    return FromUtf8(text.toStdString());
}

std::string ToUtf8(const AnsiString& text) {
    thread_local const Descriptor fromGbk("UTF-8", "GBK");
    return Convert(fromGbk, text, GbkSequenceLength);
}

QString ToWide(const AnsiString& text) {
    return QString::fromStdString(ToUtf8(text));
}

AnsiString CutAtCharacter(const AnsiString& text, size_t maxBytes) {
    if (text.size() <= maxBytes) {
        return text;
    }
    // Characters are found from the start, the way the conversion reads them.
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    size_t end = 0;
    for (;;) {
        const size_t next = end + GbkSequenceLength(bytes + end, text.size() - end);
        if (next > maxBytes) {
            return text.substr(0, end);
        }
        end = next;
    }
}

} // namespace ansi
