#pragma once

#include "info/PartnerWindow.h"

// Invites teachers and subject experts to develop exam software together with the maker.
class TTjiameng final : public PartnerWindow {
    Q_OBJECT
public:
    explicit TTjiameng(Services& services);
};
