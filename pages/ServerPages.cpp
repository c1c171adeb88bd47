#include "pages/ServerPages.h"

#include <cstdlib>

namespace pages {

std::string TikuHost() {
    const char* host = std::getenv("ZARNIK_TIKU_HOST");
    return (host && *host) ? host : ZARNIK_TIKU_HOST_DEFAULT;
}

AnsiString Address(const std::string& page, const AnsiString& query) {
    return "http://" + TikuHost() + "/tiku/" + page + query;
}

AnsiString PaneQuery(const AnsiString& kaoshi, const AnsiString& ksbh, const AnsiString& hzsid) {
    return "?kaoshi=" + kaoshi + "&ksbh=" + ksbh + "&HZSID=" + hzsid;
}

} // namespace pages
