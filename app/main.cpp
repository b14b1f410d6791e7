// ゲラポン: hold the charge button, let go, and hit the man behind the wall.
#include "app/MainWindow.h"
#include "platform/Application.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    Application::setUp();

    MainWindow form;
    form.show();
    return app.exec();
}
