#include "platform/Application.h"

#include "platform/Fonts.h"

#include <QApplication>
#include <QStyleFactory>

namespace Application {

void setUp() {
    QApplication::setApplicationName(QStringLiteral("ゲラポン"));
    // Docks and task bars group the window with the launcher that has this desktop entry.
    QGuiApplication::setDesktopFileName(QStringLiteral("jp.gerapon.Gerapon"));
    Fonts::installSubstitutions();
    // Raised, bevelled button faces, as on the desktop the game was made for.
    if (QStyle* classic = QStyleFactory::create(QStringLiteral("Windows")))
        QApplication::setStyle(classic);
}

} // namespace Application
