#include "platform/Application.h"

#include "platform/Fonts.h"

#include <QApplication>
#include <QStyleFactory>

namespace Application {

void setUp() {
    QApplication::setApplicationName(QStringLiteral("ゲラポン"));
    Fonts::installSubstitutions();
    // Raised, bevelled button faces, as on the desktop the game was made for.
    if (QStyle* classic = QStyleFactory::create(QStringLiteral("Windows")))
        QApplication::setStyle(classic);
}

} // namespace Application
