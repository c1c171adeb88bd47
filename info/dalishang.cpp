#include "info/dalishang.h"

#include "info/Maker.h"

TTDailishang::TTDailishang(Services& services)
    : PartnerWindow(services,
                    {QStringLiteral("代理商加盟"), QStringLiteral("诚招全国代理商加入分销网络"),
                     QStringLiteral("《") + maker::ProductName() + QStringLiteral("》诚招代理，我们持续"),
                     QStringLiteral("开发各种考试软件，欢迎代理商、书店、培训机构加盟。"),
                     QStringLiteral("电子邮件：agents@zarnik.example"), maker::ContactLine(),
                     QSize(507, 335)}) {}
