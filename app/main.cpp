// ゲラポン: hold the charge button, let go, and hit the man behind the wall.
#include "app/MainWindow.h"
#include "app/SingleCopy.h"
#include "platform/Application.h"
#include "platform/StopSignals.h"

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
    // Asked to stop by a signal, the window closes as through its frame: the placement is
    // saved, the folder's lock released and the program ends with status 0.
    StopSignals stopSignals;
    QObject::connect(&stopSignals, &StopSignals::received, &form, &MainWindow::closeOnRequest);
    form.show();
    return app.exec();
}
