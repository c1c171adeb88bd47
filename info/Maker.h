#pragma once

#include <QString>

// The maker of this program, as its information windows name it. All contact details are fictional
// placeholders (reserved .example domain, 555 numbers).
namespace maker {

inline constexpr char kHomePage[] = "http://www.zarnik.example/";

inline QString ProductName() {
    return QStringLiteral("泽尼克司法考试训练题库");
}
inline QString Name() {
    return QStringLiteral("泽尼克教育软件");
}
inline QString ContactLine() {
    return QStringLiteral("联系电话：010-5555-0100  010-5555-0101");
}

} // namespace maker
