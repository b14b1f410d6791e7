// ゲラポン: hold the charge button, let go, and hit the man behind the wall.
#include "game/Unit1.h"
#include "platform/Fonts.h"

#include <QApplication>
#include <QStyleFactory>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ゲラポン"));
    Fonts::installSubstitutions();
    // Raised, bevelled button faces, as on the desktop the game was made for.
    if (QStyle* classic = QStyleFactory::create(QStringLiteral("Windows")))
        QApplication::setStyle(classic);

    TForm1 form;
    form.show();
    return app.exec();
}
