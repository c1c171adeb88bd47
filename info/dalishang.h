#pragma once

#include "info/PartnerWindow.h"

// Invites agents, bookshops and training institutions into the distribution network.
class TTDailishang final : public PartnerWindow {
    Q_OBJECT
public:
    explicit TTDailishang(Services& services);
};
