#include "platform/widgets/WebBrowser.h"
#include "tests/support/CaseNames.h"
#include "tests/support/Fakes.h"

#include <gtest/gtest.h>

namespace {

struct AddressCase {
    const char* name;
    const char* given;
    const char* wire;     // what the engine is handed
    const char* reported; // what a handler sees
};

void PrintTo(const AddressCase& c, std::ostream* os) {
    *os << c.given;
}

class PaneAddresses : public ::testing::TestWithParam<AddressCase> {};

TEST_P(PaneAddresses, CrossTheBoundaryInTheAnsiCodePage) {
    const auto& c = GetParam();
    const QUrl url = WebBrowser::EncodeAddress(QString::fromUtf8(c.given));
    EXPECT_EQ(url.toString(QUrl::FullyEncoded), QString::fromUtf8(c.wire));
    EXPECT_EQ(WebBrowser::ReportedAddress(url), QString::fromUtf8(c.reported));
}

INSTANTIATE_TEST_SUITE_P(
    Table, PaneAddresses,
    ::testing::Values(
        AddressCase{"gbk_query", "http://h/tiku/soft_left.asp?kaoshi=民法&ksbh=7&HZSID=3",
                    "http://h/tiku/soft_left.asp?kaoshi=%C3%F1%B7%A8&ksbh=7&HZSID=3",
                    "http://h/tiku/soft_left.asp?kaoshi=民法&ksbh=7&HZSID=3"},
        AddressCase{"empty_parameters", "http://h/x?kaoshi=&ksbh=&HZSID=", "http://h/x?kaoshi=&ksbh=&HZSID=",
                    "http://h/x?kaoshi=&ksbh=&HZSID="},
        // ASCII escapes are left as they are: decoding %26 would invent a new parameter.
        AddressCase{"ascii_escape_in_query", "http://h/x?a=%26b", "http://h/x?a=%26b", "http://h/x?a=%26b"},
        // The engine's UTF-8 escapes (paths) are read as UTF-8.
        AddressCase{"utf8_path", "http://h/%E7%99%BB%E5%BD%95", "http://h/%E7%99%BB%E5%BD%95",
                    "http://h/登录"},
        AddressCase{"gbk_marker_in_query", "http://h/x.asp?wel%B5%C7%C2%BCcome&sj=1",
                    "http://h/x.asp?wel%B5%C7%C2%BCcome&sj=1", "http://h/x.asp?wel登录come&sj=1"},
        // A GBK query whose bytes happen to be valid UTF-8 (目录) is still GBK: it stands in the query.
        AddressCase{"gbk_query_that_reads_as_utf8", "http://h/l.asp?km=%C4%BF%C2%BC",
                    "http://h/l.asp?km=%C4%BF%C2%BC", "http://h/l.asp?km=目录"},
        // GBK characters whose second byte is ASCII: the engine leaves that byte unescaped (丂 = 81 40).
        AddressCase{"gbk_with_ascii_second_byte", "http://h/l.asp?k=%81@%81%80",
                    "http://h/l.asp?k=%81@%81%80", "http://h/l.asp?k=丂亐"},
        // A UTF-8 path and a GBK query in one address; the fragment is read like the query.
        AddressCase{"utf8_path_gbk_query_and_fragment", "http://h/%E7%9B%AE.asp?k=%C4%BF#%C2%BC",
                    "http://h/%E7%9B%AE.asp?k=%C4%BF#%C2%BC", "http://h/目.asp?k=目#录"},
        // Escapes of ASCII characters stay, wherever they stand.
        AddressCase{"ascii_escapes_everywhere", "http://h/a%25b?q=a%26b%25c%23d",
                    "http://h/a%25b?q=a%26b%25c%23d", "http://h/a%25b?q=a%26b%25c%23d"},
        // Bytes that decode to nothing stay escaped: a lone lead byte, GBK bytes in a path, UTF-8 cut short.
        AddressCase{"undecodable_bytes", "http://h/%B5%C7?q=%C4&r=%FF%80", "http://h/%B5%C7?q=%C4&r=%FF%80",
                    "http://h/%B5%C7?q=%C4&r=%FF%80"}),
    CaseName());

struct CharsetCase {
    const char* name;
    const char* characterSet; // of the document that made the navigation
    const char* engine;
    const char* reported;
};

void PrintTo(const CharsetCase& c, std::ostream* os) {
    *os << c.name;
}

class PaneAddressCharsets : public ::testing::TestWithParam<CharsetCase> {};

TEST_P(PaneAddressCharsets, QueryReadInTheEncodingOfTheDocumentThatMadeIt) {
    const auto& c = GetParam();
    const QUrl url(QString::fromUtf8(c.engine), QUrl::TolerantMode);
    EXPECT_EQ(WebBrowser::ReportedAddress(url, QString::fromUtf8(c.characterSet)),
              QString::fromUtf8(c.reported));
}

INSTANTIATE_TEST_SUITE_P(
    Table, PaneAddressCharsets,
    ::testing::Values(
        CharsetCase{"utf8_page", "UTF-8", "http://h/go.asp?ksbh=12&kaoshi=%E6%B0%91%E6%B3%95&end",
                    "http://h/go.asp?ksbh=12&kaoshi=民法&end"},
        CharsetCase{"utf8_page_lower_case", "utf-8",
                    "http://h/x.asp?wel%E7%99%BB%E5%BD%95come&sj=1#%E5%BD%95",
                    "http://h/x.asp?wel登录come&sj=1#录"},
        // GBK bytes under a UTF-8 page are no characters of it: they stay escaped.
        CharsetCase{"gbk_bytes_from_a_utf8_page", "UTF-8", "http://h/x?k=%C3%F1%B7%A8",
                    "http://h/x?k=%C3%F1%B7%A8"},
        CharsetCase{"gbk_page", "GBK", "http://h/x?k=%C3%F1%B7%A8", "http://h/x?k=民法"},
        CharsetCase{"gb18030_page", "gb18030", "http://h/x?k=%C3%F1%B7%A8", "http://h/x?k=民法"},
        CharsetCase{"unknown_is_gbk", "", "http://h/x?k=%C3%F1%B7%A8", "http://h/x?k=民法"},
        // The path is the engine's UTF-8 whatever the page.
        CharsetCase{"path_utf8_under_a_gbk_page", "GBK", "http://h/%E7%9B%AE.asp?k=%C4%BF",
                    "http://h/目.asp?k=目"}),
    CaseName());

TEST(PaneAddresses, ARoutedAddressKeepsTheEnginesBytes) {
    // A handler hands on the text it was given; the pane it navigates gets the engine's own address back,
    // not a re-encoding of the text (which would turn the UTF-8 path into GBK).
    EventLog log;
    UseFakeBrowser(log);
    WebBrowser from, to;
    QUrl routed;
    QObject::connect(&from, &WebBrowser::BeforeNavigate2, &from, [&](const QString& text, bool* cancel) {
        *cancel = true;
        routed = WebBrowser::EncodeAddress(text);
    });
    const QUrl engine(QStringLiteral("http://h/%E7%9B%AE.asp?k=%81@"), QUrl::TolerantMode);
    EXPECT_FALSE(static_cast<FakeWebBackend&>(from.Backend()).Click(engine));
    EXPECT_EQ(routed.toEncoded(), engine.toEncoded());
    EXPECT_EQ(WebBrowser::EncodeAddress(QStringLiteral("http://h/目.asp")).toEncoded(),
              QByteArray("http://h/%C4%BF.asp"));
}

} // namespace
