#include "platform/webengine/EngineHold.h"

namespace {
// The engine and its boxes live on the GUI thread alone.
int holds = 0;
} // namespace

EngineHold::EngineHold() {
    ++holds;
}

EngineHold::~EngineHold() {
    --holds;
}

bool EngineHold::Held() {
    return holds > 0;
}
