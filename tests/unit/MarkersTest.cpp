#include "markers/Markers.h"
#include "tests/support/CaseNames.h"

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
        ExtractCase{"no match across characters", Gbk("虚睦") + "y", "\xE9\xC4", "y", "\xE9\xC4\xC0"}),
    CaseName());

TEST(AnsiPos, FindsOnlyMatchesStartingOnACharacterBoundary) {
    const AnsiString text = Gbk("虚睦");                // D0 E9 C4 C0
    EXPECT_EQ(AnsiPos("\xE9\xC4", text), 0u);           // straddles two characters
    EXPECT_EQ(AnsiPos("\xC4\xC0", text), 3u);           // the second character
    EXPECT_EQ(AnsiPos("x", AnsiString("a\0x", 3)), 0u); // the search stops at a NUL
    EXPECT_EQ(AnsiPos("", "abc"), 0u);
    EXPECT_EQ(AnsiPos("abc", ""), 0u);
}

// Random texts laid out around their markers, each marker's first occurrence placed where the layout puts
// it. The pieces are whole characters (ASCII and GBK), so every place between pieces is a character boundary,
// and a byte search that first finds a marker there is where the character search finds it too.
class RandomLayouts {
public:
    AnsiString Text(int maxPieces) {
        AnsiString s;
        const int n = static_cast<int>(random_() % static_cast<unsigned>(maxPieces + 1));
        for (int i = 0; i < n; ++i) {
            s += pieces_[random_() % pieces_.size()];
        }
        return s;
    }
    AnsiString Marker() {
        AnsiString s;
        while (s.empty()) {
            s = Text(2);
        }
        return s;
    }

private:
    std::mt19937 random_{2026};
    const std::vector<AnsiString> pieces_ = {"wel",       "come",      "ksbh=",     "&",        "a", "=",
                                             Gbk("登录"), Gbk("民法"), Gbk("虚睦"), "\xE9\xC4", "x"};
};

TEST(ExtractBetween, GivesWhatStandsBetweenTheFirstStartAndTheFirstEndMarker) {
    RandomLayouts layouts;
    int laidOut = 0;
    for (int i = 0; i < 20000; ++i) {
        const AnsiString start = layouts.Marker(), end = layouts.Marker();
        const AnsiString before = layouts.Text(4), between = layouts.Text(4), after = layouts.Text(4);
        const AnsiString source = before + start + between + end + after;
        if (source.find(start) != before.size() ||
            source.find(end) != before.size() + start.size() + between.size()) {
            continue; // a marker occurs earlier than the layout puts it
        }
        ++laidOut;
        ASSERT_EQ(ExtractBetween(source, start, end), between)
            << "source " << source << " markers " << start << " / " << end;
    }
    EXPECT_GT(laidOut, 1000) << "too few layouts kept their markers in place to say anything";
}

TEST(ExtractBetween, GivesNothingWithoutAnEndMarkerAfterTheStartMarker) {
    RandomLayouts layouts;
    for (int i = 0; i < 20000; ++i) {
        const AnsiString start = layouts.Marker(), end = layouts.Marker();
        // The end marker nowhere in the text.
        const AnsiString without = layouts.Text(8);
        if (without.find(end) == AnsiString::npos) {
            ASSERT_EQ(ExtractBetween(without, start, end), "")
                << "source " << without << " markers " << start << " / " << end;
        }
        // The end marker's first occurrence before the start marker's first.
        const AnsiString before = layouts.Text(4),
                         source = before + end + layouts.Text(4) + start + layouts.Text(4);
        if (source.find(end) == before.size() && source.find(start) > before.size()) {
            ASSERT_EQ(ExtractBetween(source, start, end), "")
                << "source " << source << " markers " << start << " / " << end;
        }
    }
}

} // namespace
