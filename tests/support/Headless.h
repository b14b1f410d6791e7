// For the test and benchmark programs, which run without a display: the offscreen platform unless
// QT_QPA_PLATFORM names another. Call it before the application object is made.
#pragma once

#include <QtGlobal>

inline void preferOffscreen() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}
