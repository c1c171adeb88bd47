#include "platform/basics/AnsiText.h"

#include <gtest/gtest.h>

namespace {

TEST(AnsiText, RoundTripsChineseThroughGbk) {
    const QString text = QStringLiteral("司法考试专用训练题库 abc 123");
    const AnsiString gbk = ansi::FromWide(text);
    EXPECT_EQ(ansi::FromWide(QStringLiteral("民法")), "\xC3\xF1\xB7\xA8");
    EXPECT_EQ(ansi::ToWide(gbk), text);
}

TEST(AnsiText, UnmappableCharactersBecomeQuestionMarks) {
    // An emoji and a Hangul syllable have no GBK form; the text around them survives.
    EXPECT_EQ(ansi::FromWide(QStringLiteral("a\U0001F600b\uD55Cc")), "a?b?c");
    // A lone lead byte and a lead byte followed by a control byte are not GBK.
    EXPECT_EQ(ansi::ToWide("x\xC3"), QStringLiteral("x?"));
    EXPECT_EQ(ansi::ToWide("\xC3\nz"), QStringLiteral("?\nz"));
}

} // namespace
