#pragma once

#include <QLoggingCategory>

// What the engine did that the program had to answer: page processes that ended or hung, and the waits it
// gave up on.
Q_DECLARE_LOGGING_CATEGORY(lcEngine)
