// ゲラポン: hold the charge button, let go, and hit the man behind the wall.
#include "app/CommandLine.h"
#include "app/MainWindow.h"
#include "app/SingleCopy.h"
#include "platform/core/FileError.h"
#include "platform/core/RegularFile.h"
#include "platform/core/StopSignals.h"
#include "platform/widgets/Application.h"
#include "platform/widgets/Ending.h"
#include "platform/widgets/ErrorBox.h"

#include <QApplication>
#include <QDir>

namespace {

// The Debian launcher names the player's folder here when it could not make it (a file or a
// dangling link in its place), so that a game started from the menu says why instead of
// vanishing. The game then plays nowhere: there is no folder for its record.
const char* const kUnusableFolder = "GERAPON_UNUSABLE_FOLDER";

void tellUnusableFolder(const QString& folder) {
    QString why = RegularFile::folderProblem(folder);
    if (why.isEmpty()) // made meanwhile
        why = QStringLiteral("もう一度起動してください");
    ErrorBox::report(FileError::message(folder, QStringLiteral("作成できません"), why));
    ErrorBox::showPending();
}

} // namespace

int main(int argc, char** argv) {
    // First of all: from here on a logout, `kill` or Ctrl+C asks the game to end, and never
    // kills it half done. It ends as its close box ends it, whatever is open: the placement
    // saved, the folder's lock released, status 0 (Ending).
    StopSignals::install();
    // --help and --version need no display: answered before the application connects to one.
    if (const std::optional<int> answered = CommandLine::answer(argc, argv))
        return *answered;
    QApplication app(argc, argv);
    Application::setUp();
    StopSignals stopSignals;
    QObject::connect(&stopSignals, &StopSignals::received, &Ending::begin);

    if (const QString folder = qEnvironmentVariable(kUnusableFolder); !folder.isEmpty()) {
        tellUnusableFolder(folder);
        return 1;
    }
    // Asked to stop before anything was opened: there is nothing to save or release.
    if (Ending::begun())
        return 0;

    // Before any file is read or written: a second copy leaves the folder to the first.
    SingleCopy copy(OpenFolder::current());
    if (!copy.claim()) {
        SingleCopy::tellAlreadyRunning();
        return 1;
    }

    MainWindow form;
    // Asked to stop while the window was being made (its boxes about the record open, say): it
    // goes unshown, saving its placement as it goes, and the lock goes with `copy`.
    if (Ending::begun())
        return 0;
    form.show();
    return app.exec();
}
