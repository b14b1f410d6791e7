// ゲラポン: hold the charge button, let go, and hit the man behind the wall.
#include "app/CommandLine.h"
#include "app/MainWindow.h"
#include "app/SingleCopy.h"
#include "platform/Application.h"
#include "platform/core/FileError.h"
#include "platform/core/RegularFile.h"
#include "platform/core/StopSignals.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>

namespace {

// The Debian launcher names the player's folder here when it could not make it (a file or a
// dangling link in its place), so that a game started from the menu says why instead of
// vanishing. The game then plays nowhere: there is no folder for its record.
const char* const kUnusableFolder = "GERAPON_UNUSABLE_FOLDER";

void tellUnusableFolder(const QString& folder) {
    QString why = RegularFile::folderProblem(folder);
    if (why.isEmpty()) // made meanwhile
        why = QStringLiteral("もう一度起動してください");
    QMessageBox box(QMessageBox::Critical, QApplication::applicationDisplayName(),
                    FileError::message(folder, QStringLiteral("作成できません"), why),
                    QMessageBox::Ok);
    box.exec();
}

} // namespace

int main(int argc, char** argv) {
    // --help and --version need no display: answered before the application connects to one.
    if (const std::optional<int> answered = CommandLine::answer(argc, argv))
        return *answered;
    QApplication app(argc, argv);
    Application::setUp();

    if (const QString folder = qEnvironmentVariable(kUnusableFolder); !folder.isEmpty()) {
        tellUnusableFolder(folder);
        return 1;
    }

    // Before any file is read or written: a second copy leaves the folder to the first.
    SingleCopy copy(OpenFolder::current());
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
