// ゲラポン: hold the charge button, let go, and hit the man behind the wall.
#include "game/Unit1.h"
#include "platform/Application.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    Application::setUp();

    TForm1 form;
    form.show();
    return app.exec();
}
