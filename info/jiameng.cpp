#include "info/jiameng.h"

#include "info/Maker.h"

TTjiameng::TTjiameng(Services& services)
    : PartnerWindow(
          services,
          {maker::ProductName() + QStringLiteral(" — 诚邀加盟"), QStringLiteral("诚招全国老师、专业人士合作"),
           QStringLiteral("《") + maker::ProductName() + QStringLiteral("》诚邀您合作开发各"),
           QStringLiteral("种考试软件，欢迎老师加盟，我们为您提供专业平台。"),
           QStringLiteral("申请邮箱：teachers@zarnik.example"), maker::ContactLine(), QSize(520, 345)}) {}
