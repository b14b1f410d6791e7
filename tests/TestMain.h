// main() for the game's Qt Test programs: headless, with the game's font mapping.
#pragma once

#include "platform/Fonts.h"

#include <QApplication>
#include <QTest>

// Expands to a whole main(), so a program uses it once, with a default-constructible QObject
// class. The platform is set before QApplication, which loads its plugin on construction; an unset
// or empty QT_QPA_PLATFORM becomes offscreen, while any other value stands, so a test can be
// watched on screen. The test object is built after the font substitutions and destroyed before
// the application. The exit code is qExec's, 0 when all tests pass.
#define GERAPON_TEST_MAIN(TestClass)                                                               \
    int main(int argc, char** argv) {                                                              \
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))                                        \
            qputenv("QT_QPA_PLATFORM", "offscreen");                                               \
        QApplication app(argc, argv);                                                              \
        QApplication::setApplicationName(QStringLiteral("ゲラポン"));                              \
        Fonts::installSubstitutions();                                                             \
        TestClass test;                                                                            \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return QTest::qExec(&test, argc, argv);                                                    \
    }
