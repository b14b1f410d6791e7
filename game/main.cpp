// ゲラポン: hold the charge button, let go, and hit the man behind the wall.
#include "game/Unit1.h"
#include "platform/Fonts.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ゲラポン"));
    Fonts::installSubstitutions();

    TForm1 form;
    form.show();
    return app.exec();
}
