#pragma once

#include <algorithm>
#include <string>
#include <string_view>

// Small helpers for the ASCII parts of protocol and file text (keys, headers, names); bytes above 0x7F are
// left alone, so GBK text passes through untouched.
namespace ascii {

inline char Lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c;
}

inline std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](char c) { return Lower(c); });
    return s;
}

inline bool EqualsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Lower(x) == Lower(y); });
}

// Without the spaces and tabs around it.
inline std::string_view Trim(std::string_view s) {
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

inline std::string Trimmed(std::string_view s) {
    return std::string(Trim(s));
}

} // namespace ascii
