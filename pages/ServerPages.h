#pragma once

#include "platform/basics/AnsiText.h"

#include <string>

namespace pages {

// "http://" + host + "/tiku/" + page + query, the host being ZARNIK_TIKU_HOST, else the build setting. Values
// go into the query exactly as they are read.
AnsiString Address(const std::string& page, const AnsiString& query = {});

// "?kaoshi=" + kaoshi + "&ksbh=" + ksbh + "&HZSID=" + HZSID
AnsiString PaneQuery(const AnsiString& kaoshi, const AnsiString& ksbh, const AnsiString& hzsid);

} // namespace pages
