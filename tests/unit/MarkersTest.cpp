#include "core/Markers.h"

#include <gtest/gtest.h>
#include <random>

namespace {

using markers::AnsiPos;
using markers::ExtractBetween;

AnsiString Gbk(const char* utf8) {
    return ansi::FromUtf8(utf8);
}

struct ExtractCase {
    const char* name;
    AnsiString source, start, end, expected;
};

void PrintTo(const ExtractCase& c, std::ostream* os) {
    *os << c.name;
}

class Extract : public ::testing::TestWithParam<ExtractCase> {};

TEST_P(Extract, CutsTheTextBetweenTheMarkers) {
    const auto& c = GetParam();
    EXPECT_EQ(ExtractBetween(c.source, c.start, c.end), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Extract,
    ::testing::Values(
        ExtractCase{"login marker", Gbk("a?wel登录come&x"), "wel", "come", Gbk("登录")},
        ExtractCase{"exam number", "ksbh=12&kaoshi=abc&end", "ksbh=", "&kaoshi", "12"},
        ExtractCase{"exam name", "ksbh=12&kaoshi=abc&end", "kaoshi=", "&end", "abc"},
        ExtractCase{"exam name in GBK", Gbk("go.asp?ksbh=12&kaoshi=民法&end"), "kaoshi=", "&end",
                    Gbk("民法")},
        ExtractCase{"end marker absent", "ksbh=12", "ksbh=", "&kaoshi", ""},
        ExtractCase{"end marker only before start", "come?wel", "wel", "come", ""},
        ExtractCase{"end before start, again after", "come?welXcome", "wel", "come", ""},
        ExtractCase{"start absent, end present", "http://host/income", "wel", "come", "tp://host/in"},
        ExtractCase{"empty source", "", "wel", "come", ""},
        ExtractCase{"empty markers", "abcdef", "", "", ""},
        ExtractCase{"empty start marker copies up to and with the end", "abXcd", "", "X", "abX"},
        ExtractCase{"adjacent markers", "welcome", "wel", "come", ""},
        ExtractCase{"case-sensitive", "WELxCOME", "wel", "come", ""},
        ExtractCase{"first occurrences", "wel1come wel2come", "wel", "come", "1"},
        // 虚 is D0 E9 and 睦 is C4 C0 in GBK: a byte search would find "E9 C4" across the two characters.
        ExtractCase{"no match across characters", Gbk("虚睦") + "y", "\xE9\xC4", "y", "\xE9\xC4\xC0"}));

TEST(AnsiPos, FindsOnlyMatchesStartingOnACharacterBoundary) {
    const AnsiString text = Gbk("虚睦");                // D0 E9 C4 C0
    EXPECT_EQ(AnsiPos("\xE9\xC4", text), 0u);           // straddles two characters
    EXPECT_EQ(AnsiPos("\xC4\xC0", text), 3u);           // the second character
    EXPECT_EQ(AnsiPos("x", AnsiString("a\0x", 3)), 0u); // the search stops at a NUL
    EXPECT_EQ(AnsiPos("", "abc"), 0u);
    EXPECT_EQ(AnsiPos("abc", ""), 0u);
}

// A plain reference of the same rules, checked against the real one on random GBK and ASCII text.
AnsiString Reference(const AnsiString& s, const AnsiString& a, const AnsiString& b) {
    auto pos = [](const AnsiString& needle, const AnsiString& hay) -> long long {
        if (needle.empty() || hay.empty()) {
            return 0;
        }
        for (size_t i = 0; i < hay.size();) {
            if (hay.compare(i, needle.size(), needle) == 0) {
                return static_cast<long long>(i) + 1;
            }
            i += (static_cast<unsigned char>(hay[i]) >= 0x81 && static_cast<unsigned char>(hay[i]) <= 0xFE)
                     ? 2
                     : 1;
        }
        return 0;
    };
    long long from = pos(a, s) + static_cast<long long>(a.size());
    long long count = pos(b, s) - from;
    if (from < 1) {
        from = 1;
    }
    if (from > static_cast<long long>(s.size()) || count <= 0) {
        return {};
    }
    return s.substr(static_cast<size_t>(from - 1), static_cast<size_t>(count));
}

TEST(ExtractBetween, AgreesWithAPlainReferenceOnRandomText) {
    std::mt19937 random(2026);
    const std::vector<AnsiString> pieces = {"wel",       "come",      "ksbh=", "&",    "a",        "=",
                                            Gbk("登录"), Gbk("民法"), "\xB5",  "\xC7", "\xE9\xC4", "x"};
    auto make = [&](int max) {
        AnsiString s;
        const int n = static_cast<int>(random() % static_cast<unsigned>(max));
        for (int i = 0; i < n; ++i) {
            s += pieces[random() % pieces.size()];
        }
        return s;
    };
    for (int i = 0; i < 20000; ++i) {
        const AnsiString s = make(12), a = make(3), b = make(3);
        ASSERT_EQ(ExtractBetween(s, a, b), Reference(s, a, b))
            << "source " << s << " markers " << a << " / " << b;
    }
}

} // namespace
