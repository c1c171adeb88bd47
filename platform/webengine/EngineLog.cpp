#include "platform/webengine/EngineLog.h"

Q_LOGGING_CATEGORY(lcEngine, "zarnik.engine")
