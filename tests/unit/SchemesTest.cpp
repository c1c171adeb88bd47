#include "platform/browser/Schemes.h"
#include "tests/support/CaseNames.h"

#include <gtest/gtest.h>

namespace {

using schemes::PageLink;

struct SchemeCase {
    const char* name;
    const char* url;
    bool programMayLoad;
    PageLink fromPage;
    bool webScheme;
    bool documentScheme; // a document a page is loaded from and can be loaded again
};

void PrintTo(const SchemeCase& c, std::ostream* os) {
    *os << c.name;
}

class Schemes : public ::testing::TestWithParam<SchemeCase> {};

TEST_P(Schemes, DecideWhereAnAddressGoes) {
    const QUrl url(QString::fromUtf8(GetParam().url));
    EXPECT_EQ(schemes::IsWebAddress(url), GetParam().programMayLoad);
    EXPECT_EQ(schemes::Classify(url), GetParam().fromPage);
    EXPECT_EQ(schemes::HasWebScheme(url), GetParam().webScheme);
    EXPECT_EQ(schemes::HasDocumentScheme(url), GetParam().documentScheme);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Schemes,
    ::testing::Values(
        SchemeCase{"http", "http://127.0.0.1:8580/tiku/soft_up.asp", true, PageLink::Engine, true, true},
        SchemeCase{"https_upper_case", "HTTPS://Example.com/", true, PageLink::Engine, true, true},
        SchemeCase{"http_without_host", "http:soft_up.asp", false, PageLink::Engine, true, true},
        SchemeCase{"browser_crash_page", "chrome://inducebrowsercrashforrealz", false, PageLink::Internal,
                   false, false},
        SchemeCase{"renderer_kill_page", "chrome://kill", false, PageLink::Internal, false, false},
        SchemeCase{"source_view", "view-source:http://example.com/", false, PageLink::Internal, false, false},
        SchemeCase{"devtools", "devtools://devtools/bundled/inspector.html", false, PageLink::Internal, false,
                   false},
        SchemeCase{"local_file", "file:///etc/passwd", false, PageLink::Engine, false, true},
        SchemeCase{"data", "data:text/html,hi", false, PageLink::Engine, false, false},
        SchemeCase{"about_blank", "about:blank", false, PageLink::Engine, false, false},
        SchemeCase{"script", "javascript:void(0)", false, PageLink::Engine, false, false},
        SchemeCase{"mail", "mailto:someone@example.com", false, PageLink::External, false, false},
        SchemeCase{"application_scheme", "weixin://dl/chat", false, PageLink::External, false, false},
        SchemeCase{"relative", "soft_up.asp", false, PageLink::Engine, false, false}),
    CaseName());

} // namespace
