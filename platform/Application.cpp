#include "platform/Application.h"

#include "platform/Fonts.h"

#include <QApplication>
#include <QStyleFactory>

namespace Application {

void setUp() {
    QApplication::setApplicationName(QStringLiteral("ゲラポン"));
    Fonts::installSubstitutions();
    // Raised, bevelled button faces: the playfield's panels and buttons are drawn for them.
    if (QStyle* raised = QStyleFactory::create(QStringLiteral("Windows")))
        QApplication::setStyle(raised);
}

} // namespace Application
