// main() for the game's Qt Test programs: headless, set up as the game is, with no window
// placement left from an earlier run.
#pragma once

#include "placement/IniLocation.h"
#include "placement/PlacementKeeper.h"
#include "platform/widgets/Application.h"
#include "support/Headless.h"

#include <QApplication>
#include <QFile>
#include <QTest>

#define GERAPON_TEST_MAIN(TestClass)                                                               \
    int main(int argc, char** argv) {                                                              \
        preferOffscreen();                                                                         \
        QApplication app(argc, argv);                                                              \
        Application::setUp();                                                                      \
        /* A placement saved by an earlier run would carry over into this one. */                  \
        QFile::remove(IniLocation::besideExecutable().shownPath());                                \
        TestClass test;                                                                            \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return QTest::qExec(&test, argc, argv);                                                    \
    }
