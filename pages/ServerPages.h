#pragma once

#include "platform/basics/AnsiText.h"

#include <string>

namespace pages {

// host[:port] of the question-bank server: ZARNIK_TIKU_HOST, else the build setting.
std::string TikuHost();

// "http://" + host + "/tiku/" + page + query. Values go into the query exactly as they are read.
AnsiString Address(const std::string& page, const AnsiString& query = {});

// "?kaoshi=" + kaoshi + "&ksbh=" + ksbh + "&HZSID=" + HZSID
AnsiString PaneQuery(const AnsiString& kaoshi, const AnsiString& ksbh, const AnsiString& hzsid);

} // namespace pages
