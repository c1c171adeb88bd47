#include "pages/ServerPages.h"

#include "platform/basics/ServerHost.h"

namespace pages {

AnsiString Address(const std::string& page, const AnsiString& query) {
    return "http://" + ServerHost("ZARNIK_TIKU_HOST", ZARNIK_TIKU_HOST_DEFAULT) + "/tiku/" + page + query;
}

AnsiString PaneQuery(const AnsiString& kaoshi, const AnsiString& ksbh, const AnsiString& hzsid) {
    return "?kaoshi=" + kaoshi + "&ksbh=" + ksbh + "&HZSID=" + hzsid;
}

} // namespace pages
