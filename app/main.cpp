// ゲラポン: hold the charge button, let go, and hit the man behind the wall.
#include "app/MainWindow.h"
#include "app/SingleCopy.h"
#include "platform/Application.h"

#include <QApplication>
#include <QDir>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    Application::setUp();

    // Before any file is read or written: a second copy leaves the folder to the first.
    SingleCopy copy(QDir::currentPath());
    if (!copy.claim()) {
        SingleCopy::tellAlreadyRunning();
        return 1;
    }

    MainWindow form;
    form.show();
    return app.exec();
}
