// Placement memory: the placement string, the INI store, and a form's placement carried from
// one run to the next.
#include "support/AsPlayer.h"
#include "support/TestFiles.h"
#include "support/TestMain.h"

#include "placement/IniFile.h"
#include "placement/IniLocation.h"
#include "placement/PlacementKeeper.h"
#include "placement/WindowPlacement.h"
#include "platform/core/Failure.h"
#include "platform/core/LineEnd.h"
#include "platform/widgets/ErrorBox.h"
#include "platform/windowmanager/WindowFrame.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMainWindow>
#include <QScopeGuard>
#include <QScreen>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <cstdio>
#include <functional>
#include <memory>
#include <unistd.h>

namespace {

// The main window's shape: a form named Form1 carrying its placement component.
struct Run {
    Run() {
        form.setObjectName(QStringLiteral("Form1"));
        form.resize(558, 359);
        keeper = std::make_unique<PlacementKeeper>(&form);
        keeper->setResumeMinimized(false);
        keeper->restore();
    }
    // Shut-down: the window goes before the components, and its placement is saved as it goes.
    void close() {
        form.close();
        form.windowHandle()->destroy();
    }
    QMainWindow form;
    // The form's child, freed first unless a test frees it earlier.
    std::unique_ptr<PlacementKeeper> keeper;
};

// The frame a saved size counts around the client area of a window without a menu bar.
constexpr QMargins kCounted = WindowPlacement::kDesignedFrame;

// The saved placement string.
QString saved() {
    return IniFile::read(IniLocation::besideExecutable(), "Bounds", "Form1.Bounds");
}

// The saved normal rectangle's size.
QSize savedSize() {
    const auto items = WindowPlacement::parse(saved());
    return items ? QSize(*(*items)[7] - *(*items)[5], *(*items)[8] - *(*items)[6]) : QSize();
}

// A gerapon.ini holding `bounds`, with the note this version saves beside it when `ours`.
QByteArray iniWith(const QString& bounds, bool ours) {
    QByteArray text = "[Bounds]\nForm1.Bounds=" + bounds.toLatin1() + "\n";
    if (ours)
        text += "Form1.DesignedFrame=" +
                WindowPlacement()
                    .merged(*WindowPlacement::parse(bounds))
                    .designedFrameNote()
                    .toLatin1() +
                "\n";
    return text;
}

// What the program says on the console: its log lines and whatever it writes to the standard
// error, whichever it uses.
namespace Console {

QStringList* g_lines = nullptr;

QString during(const std::function<void()>& run) {
    QStringList lines;
    g_lines = &lines;
    const QtMessageHandler oldHandler = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& line) { *g_lines << line; });
    QTemporaryFile err;
    const bool caught = err.open();
    std::fflush(stderr);
    const int oldErr = ::dup(STDERR_FILENO);
    if (caught)
        ::dup2(err.handle(), STDERR_FILENO);
    run();
    std::fflush(stderr);
    ::dup2(oldErr, STDERR_FILENO);
    ::close(oldErr);
    qInstallMessageHandler(oldHandler);
    g_lines = nullptr;
    err.seek(0); // the standard error wrote past where the file is read from
    return lines.join(u'\n') + u'\n' + QString::fromUtf8(err.readAll());
}

} // namespace Console

} // namespace

class PlacementTest : public QObject {
    Q_OBJECT

private slots:
    void init() { QFile::remove(IniLocation::besideExecutable().shownPath()); }
    void cleanupTestCase() { QFile::remove(IniLocation::besideExecutable().shownPath()); }

    // --- the placement string ---

    void placementString_data() {
        QTest::addColumn<QString>("saved");
        QTest::addColumn<QString>("result"); // applied over 0,-1,-1,-1,-1,100,50,658,409

        const QString current = QStringLiteral("0,-1,-1,-1,-1,100,50,658,409");
        QTest::newRow("normal") << "0,-1,-1,-1,-1,361,333,913,690"
                                << "0,-1,-1,-1,-1,361,333,913,690";
        QTest::newRow("maximized, negative coordinates") << "2,-1,-1,-1,-1,-8,-30,700,500"
                                                         << "2,-1,-1,-1,-1,-8,-30,700,500";
        QTest::newRow("minimized positions") << "1,-32000,-32000,-4,-23,0,0,10,10"
                                             << "1,-32000,-32000,-4,-23,0,0,10,10";
        QTest::newRow("32-bit limits") << "0,-1,-1,-1,-1,2147483647,-2147483648,0,0"
                                       << "0,-1,-1,-1,-1,2147483647,-2147483648,0,0";
        QTest::newRow("8 items") << "0,-1,-1,-1,-1,361,333,913" << current;
        QTest::newRow("10 items") << "0,-1,-1,-1,-1,361,333,913,690,1" << current;
        QTest::newRow("empty") << "" << current;
        QTest::newRow("one item") << "2" << current;
        QTest::newRow("word item keeps its field") << "0,-1,-1,-1,-1,abc,333,913,690"
                                                   << "0,-1,-1,-1,-1,100,333,913,690";
        QTest::newRow("empty item keeps its field") << "2,-1,-1,-1,-1,361,,913,690"
                                                    << "2,-1,-1,-1,-1,361,50,913,690";
        QTest::newRow("beyond 32 bits is no integer")
            << "0,-1,-1,-1,-1,2147483648,333,913,-2147483649"
            << "0,-1,-1,-1,-1,100,333,913,409";
        QTest::newRow("fraction is no integer") << "0.5,-1,-1,-1,-1,361,333,913,690"
                                                << "0,-1,-1,-1,-1,361,333,913,690";
    }
    void placementString() {
        QFETCH(QString, saved);
        QFETCH(QString, result);
        const WindowPlacement current{0, {-1, -1}, {-1, -1}, 100, 50, 658, 409};
        const auto items = WindowPlacement::parse(saved);
        QCOMPARE((items ? current.merged(*items) : current).toString(), result);
    }

    // --- what a saved size means ---

    // A saved rectangle's top-left is where the window's frame stood; its size is the client
    // area's with the designed frame counted around it, whatever frame the window has, at any
    // scale: the same rectangle gives the same client area under every frame, and a client area
    // saves back as the same rectangle. A menu bar at the top of the client area is part of the
    // designed frame.
    void savedSizeCountsTheDesignedFrame_data() {
        QTest::addColumn<QMargins>("frame"); // the window's frame, logical pixels
        QTest::addColumn<int>("menuBar");
        QTest::addColumn<QRect>("client"); // the client area of 745,588,1303,947
        QTest::newRow("openbox at 100 %")
            << QMargins(1, 20, 1, 5) << 18 << QRect(746, 608, 550, 331);
        QTest::newRow("openbox at 125 %")
            << QMargins(1, 16, 1, 4) << 18 << QRect(746, 604, 550, 331);
        QTest::newRow("openbox at 200 %")
            << QMargins(1, 10, 1, 3) << 18 << QRect(746, 598, 550, 331);
        QTest::newRow("KWin's title bar, no sides")
            << QMargins(0, 41, 0, 0) << 18 << QRect(745, 629, 550, 331);
        QTest::newRow("Wayland, no frame seen") << QMargins() << 18 << QRect(745, 588, 550, 331);
        QTest::newRow("weston, Qt's own frame")
            << QMargins(3, 30, 3, 3) << 18 << QRect(748, 618, 550, 331);
        QTest::newRow("no menu bar") << QMargins(1, 20, 1, 5) << 0 << QRect(746, 608, 550, 313);
        QTest::newRow("a taller menu bar")
            << QMargins(1, 20, 1, 5) << 24 << QRect(746, 608, 550, 337);
    }
    void savedSizeCountsTheDesignedFrame() {
        QFETCH(QMargins, frame);
        QFETCH(int, menuBar);
        QFETCH(QRect, client);
        const WindowPlacement saved{0, {-1, -1}, {-1, -1}, 745, 588, 1303, 947};
        const QMargins counted = WindowPlacement::countedFrame(menuBar);
        QCOMPARE(saved.clientArea(frame, counted), client);
        WindowPlacement again;
        again.setClientArea(client, frame, counted);
        QCOMPARE(again, saved);
    }

    // The note saved beside a rectangle tells one whose size counts the designed frame from
    // one an earlier version saved, counting the frame its window manager drew. Those saved no
    // note, and left ours as it was when they saved over our rectangle; they kept the size they
    // were given, so only a rectangle of another size is theirs.
    void designedFrameNote_data() {
        QTest::addColumn<QString>("bounds");
        QTest::addColumn<QString>("note");
        QTest::addColumn<bool>("designed");
        QTest::newRow("ours") << "0,-1,-1,-1,-1,745,588,1303,947"
                              << "558,359" << true;
        QTest::newRow("ours, maximized, above the screen") << "2,-1,-1,-1,-1,-20,-30,580,370"
                                                           << "600,400" << true;
        QTest::newRow("an earlier version's") << "0,-1,-1,-1,-1,748,590,1300,946"
                                              << "" << false;
        QTest::newRow("an earlier version's over ours") << "0,-1,-1,-1,-1,748,590,1300,946"
                                                        << "558,359" << false;
        QTest::newRow("an earlier version's over ours, our size kept")
            << "0,-1,-1,-1,-1,700,500,1258,859"
            << "558,359" << true;
        QTest::newRow("a note written otherwise") << "0,-1,-1,-1,-1,745,588,1303,947"
                                                  << "558, 359" << false;
        QTest::newRow("a side that is no number") << "0,-1,-1,-1,-1,745,588,x,947"
                                                  << "558,359" << false;
    }
    void designedFrameNote() {
        QFETCH(QString, bounds);
        QFETCH(QString, note);
        QFETCH(bool, designed);
        const auto items = WindowPlacement::parse(bounds);
        QVERIFY(items);
        QCOMPARE(WindowPlacement::countsDesignedFrame(*items, note), designed);
    }

    // The frame noted on the X root window for the next start is only taken when it can be the
    // running window manager's: another program may write anything there.
    void frameNote_data() {
        QTest::addColumn<QList<quint32>>("note");
        QTest::addColumn<bool>("taken");
        constexpr quint32 m = 0x400001; // the running window manager's check window
        QTest::newRow("the window manager's") << QList<quint32>{m, 1, 1, 20, 5} << true;
        QTest::newRow("300 each side, a hint") << QList<quint32>{m, 300, 300, 300, 300} << true;
        QTest::newRow("another window manager's") << QList<quint32>{m + 1, 1, 1, 20, 5} << false;
        QTest::newRow("four numbers") << QList<quint32>{m, 1, 1, 20} << false;
        QTest::newRow("six numbers") << QList<quint32>{m, 1, 1, 20, 5, 0} << false;
        QTest::newRow("none") << QList<quint32>{} << false;
        QTest::newRow("as wide as the screen") << QList<quint32>{m, 640, 640, 20, 5} << false;
        QTest::newRow("as tall as the screen") << QList<quint32>{m, 1, 1, 1000, 24} << false;
        QTest::newRow("5000 each side") << QList<quint32>{m, 5000, 5000, 5000, 5000} << false;
        QTest::newRow("beyond 31 bits") << QList<quint32>{m, 0xffffffff, 1, 20, 5} << false;
    }
    void frameNote() {
        QFETCH(QList<quint32>, note);
        QFETCH(bool, taken);
        const auto frame = WindowFrame::notedFrame(note, 0x400001, QSize(1280, 1024));
        QCOMPARE(frame.has_value(), taken);
        if (taken) // left, right, top, bottom
            QCOMPARE(*frame, QMargins(int(note[1]), int(note[3]), int(note[2]), int(note[4])));
    }

    // --- the INI store ---

    void iniKeepsTheRestOfTheFile() {
        QTemporaryDir dir;
        const QString name = dir.filePath(QStringLiteral("gerapon.ini"));
        QVERIFY(TestFiles::write(name, "; written by hand\n"
                                       "[Sound]\n"
                                       "Volume=3\n"
                                       "\n"
                                       "; where the windows were\n"
                                       "[Bounds]\n"
                                       "AboutBox.Bounds=0,-1,-1,-1,-1,1,2,3,4\n"
                                       "Form1.Bounds=0,-1,-1,-1,-1,10,20,30,40\n"));
        IniFile::write(FileAt::path(name), QStringLiteral("Bounds"), QStringLiteral("Form1.Bounds"),
                       QStringLiteral("2,-1,-1,-1,-1,361,333,913,690"));
        const QByteArray text = TestFiles::read(name);
        for (const char* kept :
             {"; written by hand", "[Sound]", "Volume=3", "; where the windows were",
              "AboutBox.Bounds=0,-1,-1,-1,-1,1,2,3,4"})
            QVERIFY2(text.contains(kept), kept);
        QVERIFY(text.contains("Form1.Bounds=2,-1,-1,-1,-1,361,333,913,690\n"));
        QVERIFY(!text.contains("10,20,30,40"));
        QCOMPARE(IniFile::read(FileAt::path(name), QStringLiteral("Bounds"),
                               QStringLiteral("Form1.Bounds")),
                 QStringLiteral("2,-1,-1,-1,-1,361,333,913,690"));
        QCOMPARE(
            IniFile::read(FileAt::path(name), QStringLiteral("Sound"), QStringLiteral("Volume")),
            QStringLiteral("3"));
    }

    void iniMissingFileSectionOrKeyReadsEmpty() {
        QTemporaryDir dir;
        const QString name = dir.filePath(QStringLiteral("gerapon.ini"));
        QCOMPARE(IniFile::read(FileAt::path(name), "Bounds", "Form1.Bounds"), QString());
        QVERIFY(TestFiles::write(name, "[Bounds]\nOther.Bounds=1\n"));
        QCOMPARE(IniFile::read(FileAt::path(name), "Bounds", "Form1.Bounds"), QString());
        QCOMPARE(IniFile::read(FileAt::path(name), "Sizes", "Other.Bounds"), QString());
        // A missing file is made, with the section and the key, its lines ended as the system's
        // own programs end them (CR LF on Windows).
        const QString fresh = dir.filePath(QStringLiteral("new.ini"));
        IniFile::write(FileAt::path(fresh), "Bounds", "Form1.Bounds", "0,-1,-1,-1,-1,1,2,3,4");
        QCOMPARE(TestFiles::read(fresh),
                 QByteArray("[Bounds]\nForm1.Bounds=0,-1,-1,-1,-1,1,2,3,4\n")
                     .replace("\n", LineEnd::ofNewFiles()));
    }

#ifdef Q_OS_UNIX
    // A full disk, by the file size limit POSIX systems have.
    void failedWriteKeepsTheOldFile() {
        QTemporaryDir dir;
        const QString name = dir.filePath(QStringLiteral("gerapon.ini"));
        const QByteArray old = "[Bounds]\nForm1.Bounds=0,-1,-1,-1,-1,10,20,30,40\n";
        QVERIFY(TestFiles::write(name, old));
        QString message;
        {
            FileSizeLimit limit(old.size() + 8); // the new entry does not fit
            try {
                IniFile::write(FileAt::path(name), "Bounds", "Form1.Bounds",
                               "0,-1,-1,-1,-1,-2147483648,-2147483648,2147483647,2147483647");
            } catch (const Failure& e) {
                message = e.message();
            }
        }
        QVERIFY2(message.startsWith(name + QStringLiteral(" を書き込めません")),
                 qPrintable(message));
        QCOMPARE(TestFiles::read(name), old);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{"gerapon.ini"});
    }

#endif

    // A save killed before its rename leaves a temporary named as no player would name a file;
    // the next save clears it, and nothing else of the player's beside the file.
    void writeRemovesOnlyItsOwnLeftovers_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("removed");
        QTest::newRow("leftover") << ".gerapon-gerapon.ini.Ab1CdE" << true;
        QTest::newRow("a backup") << "gerapon.ini.backup" << false;
        QTest::newRow("six letters after the dot") << "gerapon.ini.AbCdEf" << false;
        QTest::newRow("the record's leftover") << ".gerapon-Best.dat.Ab1CdE" << false;
    }
    void writeRemovesOnlyItsOwnLeftovers() {
        QFETCH(QString, name);
        QFETCH(bool, removed);
        QTemporaryDir dir;
        const QString ini = dir.filePath(QStringLiteral("gerapon.ini"));
        const QString other = dir.filePath(name);
        QVERIFY(TestFiles::write(ini, "[Bounds]\n"));
        QVERIFY(TestFiles::write(other, "[Bounds]\nForm1.Bounds=0,-1,-1,-1,-1,1,2,3,4\n"));
        IniFile::write(FileAt::path(ini), "Bounds", "Form1.Bounds", "0,-1,-1,-1,-1,5,6,7,8");
        QCOMPARE(IniFile::read(FileAt::path(ini), "Bounds", "Form1.Bounds"),
                 QString("0,-1,-1,-1,-1,5,6,7,8"));
        QCOMPARE(QFile::exists(other), !removed);
        QCOMPARE(QDir(dir.path()).entryList({".gerapon-gerapon.ini.*"}, QDir::Files | QDir::Hidden),
                 QStringList());
    }

#ifdef Q_OS_UNIX
    // An admin running the game where another user planted gerapon.ini as a link writes nothing
    // through it; the player's own link keeps working, and one to a file not made yet makes it.
    void iniBehindALink_data() {
        QTest::addColumn<bool>("otherUsersLink");
        QTest::addColumn<bool>("targetExists");
        QTest::addColumn<QString>("reason");
        QTest::newRow("the user's own link") << false << true << QString();
        QTest::newRow("the user's own link to nothing yet") << false << false << QString();
        QTest::newRow("another user's link") << true << true << "ほかのユーザーのリンクです";
    }
    void iniBehindALink() {
        QFETCH(bool, otherUsersLink);
        QFETCH(bool, targetExists);
        QFETCH(QString, reason);
        if (otherUsersLink && ::geteuid() != 0)
            QSKIP("only root can give a link to another user");
        QTemporaryDir dir, elsewhere;
        const QString ini = dir.filePath(QStringLiteral("gerapon.ini"));
        const QString target = elsewhere.filePath(QStringLiteral("placement.ini"));
        const QByteArray old = targetExists ? "; mine\n" : "";
        if (targetExists)
            QVERIFY(TestFiles::write(target, old));
        QVERIFY(QFile::link(target, ini));
        if (otherUsersLink)
            QCOMPARE(::lchown(QFile::encodeName(ini).constData(), 4242, 4242), 0);
        QString message;
        try {
            IniFile::write(FileAt::path(ini), "Bounds", "Form1.Bounds", "0,-1,-1,-1,-1,5,6,7,8");
        } catch (const Failure& e) {
            message = e.message();
        }
        QCOMPARE(message, reason.isEmpty() ? QString() : ini + " を書き込めません: " + reason);
        QCOMPARE(TestFiles::read(target),
                 reason.isEmpty() ? old + "[Bounds]\nForm1.Bounds=0,-1,-1,-1,-1,5,6,7,8\n" : old);
        QCOMPARE(TestFiles::kindOf(ini), "link to " + target);
    }

#endif

    // A gerapon.ini its owner made read-only is not written: the save fails naming the file, and
    // the file stays as it was. Run as a player, whom the mode binds.
    void readOnlyIniIsNotWritten() {
        GERAPON_AS_PLAYER();
        QTemporaryDir dir;
        const QString ini = dir.filePath(QStringLiteral("gerapon.ini"));
        const QByteArray old = "[Bounds]\nForm1.Bounds=0,-1,-1,-1,-1,10,20,30,40\n";
        QVERIFY(TestFiles::write(ini, old));
        QVERIFY(QFile::setPermissions(ini, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        QString message;
        try {
            IniFile::write(FileAt::path(ini), "Bounds", "Form1.Bounds", "0,-1,-1,-1,-1,5,6,7,8");
        } catch (const Failure& e) {
            message = e.message();
        }
        QCOMPARE(message, ini + " を書き込めません: アクセスが拒否されました");
        QCOMPARE(TestFiles::read(ini), old);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{"gerapon.ini"});
    }

    // gerapon.ini must be a regular file: anything else is neither waited on nor replaced.
    void iniThatIsNoRegularFile_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("a FIFO") << "fifo";
        QTest::newRow("a link to a device") << "device";
        QTest::newRow("a folder") << "folder";
    }
    void iniThatIsNoRegularFile() {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        const QString name = dir.filePath(QStringLiteral("gerapon.ini"));
        if (!TestFiles::systemHas(kind))
            QSKIP("this system has no such file");
        QVERIFY(TestFiles::makeSpecial(name, kind));
        const QString before = TestFiles::kindOf(name);
        QCOMPARE(IniFile::read(FileAt::path(name), "Bounds", "Form1.Bounds"), QString());
        QString message;
        try {
            IniFile::write(FileAt::path(name), "Bounds", "Form1.Bounds", "0,-1,-1,-1,-1,1,2,3,4");
        } catch (const Failure& e) {
            message = e.message();
        }
        QVERIFY2(message.startsWith(name + QStringLiteral(" を書き込めません")),
                 qPrintable(message));
        QCOMPARE(TestFiles::kindOf(name), before);
    }

    // --- a form's placement from run to run ---

    // The file is named after the executable, its extension replaced; the name's bytes are kept
    // whatever their encoding.
    void fileIsNamedAfterTheExecutable_data() {
        QTest::addColumn<QByteArray>("executable");
        QTest::addColumn<QByteArray>("ini");
        QTest::newRow("no extension") << QByteArray("gerapon") << QByteArray("gerapon.ini");
        QTest::newRow("an extension") << QByteArray("gerapon.exe") << QByteArray("gerapon.ini");
        QTest::newRow("dots in the name")
            << QByteArray("gera.pon.bin") << QByteArray("gera.pon.ini");
        QTest::newRow("Shift_JIS bytes") << QByteArray("\x83\x51\x83\x89\x83\x7c\x83\x93")
                                         << QByteArray("\x83\x51\x83\x89\x83\x7c\x83\x93.ini");
    }
    void fileIsNamedAfterTheExecutable() {
        QFETCH(QByteArray, executable);
        QFETCH(QByteArray, ini);
        QCOMPARE(IniLocation::nameFor(executable), ini);
    }

    // An installed game, whose folder the player cannot write, keeps the placement in the
    // player's state folder; a file beside the executable is read until the player has one.
    // An installed game's folder is never written, even by root, who could: every user of the
    // game would open at root's size.
    void placementIsWrittenBesideOnlyOutsideUsr_data() {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<bool>("beside");
        QTest::newRow("the Debian package's") << "/usr/lib/games/gerapon" << false;
        QTest::newRow("a local install's") << "/usr/local/games" << false;
        QTest::newRow("/usr itself, spelt oddly") << "/usr/./lib/../" << false;
        QTest::newRow("a folder of one's own") << "<temp>" << true;
        QTest::newRow("named like /usr, elsewhere") << "<temp>/usr" << true;
    }
    void placementIsWrittenBesideOnlyOutsideUsr() {
        QFETCH(QString, folder);
        QFETCH(bool, beside);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir("usr"));
        folder.replace("<temp>", dir.path());
        QCOMPARE(IniLocation::mayWriteBeside(OpenFolder::open(QFile::encodeName(folder))), beside);
    }

    // A game whose folder the player may not write keeps the placement in the player's state
    // folder: $XDG_STATE_HOME/gerapon when that is an absolute path, else
    // ~/.local/state/gerapon, made (the player's alone) when missing; never under the folder the
    // game was started from. Run as a player, whose copy of the test program lies in a folder
    // of root's.
    void placementInTheStateFolder_data() {
        QTest::addColumn<QString>("stateHome");
        QTest::addColumn<QString>("folder"); // where the file goes, under the home folder
        QTest::newRow("absolute") << "<home>/state"
                                  << "state/gerapon";
        QTest::newRow("relative") << "state"
                                  << ".local/state/gerapon";
        QTest::newRow("empty") << ""
                               << ".local/state/gerapon";
    }
    void placementInTheStateFolder() {
        GERAPON_AS_PLAYER();
        QFETCH(QString, stateHome);
        QFETCH(QString, folder);
        if (IniLocation::mayWriteBeside(IniLocation::besideExecutable().folder))
            QSKIP("the test program's own folder may be written: run it as root, or elsewhere");
        QTemporaryDir home, here;
        const QByteArray oldHome = qgetenv("HOME"), oldState = qgetenv("XDG_STATE_HOME");
        const QString top = QDir::currentPath();
        const auto restore = qScopeGuard([&] {
            qputenv("HOME", oldHome);
            qputenv("XDG_STATE_HOME", oldState);
            QDir::setCurrent(top);
        });
        qputenv("HOME", QFile::encodeName(home.path()));
        qputenv("XDG_STATE_HOME", QFile::encodeName(stateHome.replace("<home>", home.path())));
        QVERIFY(QDir::setCurrent(here.path()));
        const IniLocation::Files files = IniLocation::forThisProgram();
        const QString expected =
            QDir(home.filePath(folder))
                .filePath(QFileInfo(QCoreApplication::applicationFilePath()).fileName() + ".ini");
        QCOMPARE(files.writeTo.shownPath(), expected);
        QCOMPARE(files.readFrom.shownPath(), expected);
        IniFile::write(files.writeTo, "Bounds", "Form1.Bounds", "0,-1,-1,-1,-1,1,2,3,4");
        QCOMPARE(TestFiles::read(expected),
                 QByteArray("[Bounds]\nForm1.Bounds=0,-1,-1,-1,-1,1,2,3,4\n"));
        QCOMPARE(QFile::permissions(home.filePath(folder)), QFile::ReadOwner | QFile::WriteOwner |
                                                                QFile::ExeOwner | QFile::ReadUser |
                                                                QFile::WriteUser | QFile::ExeUser);
        QCOMPARE(
            QDir(here.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
            QStringList());
    }

    void iniFilesWhereTheFolderIsReadOnly_data() {
        QTest::addColumn<bool>("writable");
        QTest::addColumn<bool>("besideExists");
        QTest::addColumn<bool>("ownExists");
        QTest::addColumn<QString>("readFrom");
        QTest::addColumn<QString>("writeTo");
        QTest::newRow("portable") << true << true << true << "beside"
                                  << "beside";
        QTest::newRow("portable, first run") << true << false << false << "beside"
                                             << "beside";
        QTest::newRow("installed, first run") << false << false << false << "own"
                                              << "own";
        QTest::newRow("installed with a shipped file") << false << true << false << "beside"
                                                       << "own";
        QTest::newRow("installed, saved before") << false << true << true << "own"
                                                 << "own";
    }
    void iniFilesWhereTheFolderIsReadOnly() {
        QFETCH(bool, writable);
        QFETCH(bool, besideExists);
        QFETCH(bool, ownExists);
        QFETCH(QString, readFrom);
        QFETCH(QString, writeTo);
        QTemporaryDir dir;
        const QString beside = dir.filePath("games/gerapon.ini");
        const QString own = dir.filePath("state/gerapon/gerapon.ini");
        QVERIFY(QDir().mkpath(dir.filePath("games")) &&
                QDir().mkpath(dir.filePath("state/gerapon")));
        if (besideExists)
            QVERIFY(TestFiles::write(beside, "[Bounds]\n"));
        if (ownExists)
            QVERIFY(TestFiles::write(own, "[Bounds]\n"));
        const auto files =
            IniLocation::choose(FileAt::path(beside), writable,
                                OpenFolder::open(QFile::encodeName(dir.filePath("state/gerapon"))));
        QCOMPARE(files.readFrom.shownPath(), readFrom == "own" ? own : beside);
        QCOMPARE(files.writeTo.shownPath(), writeTo == "own" ? own : beside);
    }

    // The rectangle saved stands where the window's frame stood, its size the client area's
    // with the designed frame around it, and the note beside it says so.
    void firstRunRestoresNothingAndSavesOnDestroy() {
        Run run;
        QCOMPARE(run.form.size(), QSize(558, 359));
        QVERIFY(!QFile::exists(IniLocation::besideExecutable().shownPath()));
        run.form.move(40, 30);
        run.form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&run.form));
        const QPoint outer = run.form.frameGeometry().topLeft();
        run.close();
        QCOMPARE(saved(), QStringLiteral("0,-1,-1,-1,-1,%1,%2,%3,%4")
                              .arg(outer.x())
                              .arg(outer.y())
                              .arg(outer.x() + 558 + 8)
                              .arg(outer.y() + 359 + 46));
        QCOMPARE(IniFile::read(IniLocation::besideExecutable(), "Bounds", "Form1.DesignedFrame"),
                 QStringLiteral("566,405"));
    }

    void sizeSurvivesRunsWithoutCreeping() {
        {
            Run first;
            first.form.resize(700, 450);
            first.form.show();
            first.close();
        }
        for (int i = 0; i < 5; ++i) {
            Run run;
            QCOMPARE(run.form.size(), QSize(700, 450)); // restored before it is shown
            run.form.show();
            QVERIFY(QTest::qWaitForWindowExposed(&run.form));
            QCOMPARE(run.form.size(), QSize(700, 450));
            run.close();
        }
    }

    // A rectangle an earlier version saved counts the frame the window had: it restores the
    // client area it did. One of the window's own size was saved where no frame was seen (a
    // Wayland desktop's own frame): that size is the client area. Saved again, the rectangle
    // counts the designed frame instead, and the next start restores the same client area.
    void earlierVersionsRectangleRestoresAsItDid_data() {
        QTest::addColumn<QString>("bounds");
        QTest::addColumn<bool>("framed"); // whether the size counted the frame the window has
        QTest::newRow("the frame drawn counted") << "0,-1,-1,-1,-1,10,20,610,420" << true;
        QTest::newRow("no frame seen") << "0,-1,-1,-1,-1,0,0,558,359" << false;
    }
    void earlierVersionsRectangleRestoresAsItDid() {
        QFETCH(QString, bounds);
        QFETCH(bool, framed);
        QVERIFY(
            TestFiles::write(IniLocation::besideExecutable().shownPath(), iniWith(bounds, false)));
        QSize client;
        for (int i = 0; i < 2; ++i) {
            Run run;
            if (i == 0) {
                const QSize outer = savedSize();
                QVERIFY(!run.form.windowHandle()->frameMargins().isNull());
                client = framed ? outer.shrunkBy(run.form.windowHandle()->frameMargins()) : outer;
            }
            QCOMPARE(run.form.size(), client);
            run.form.show();
            QVERIFY(QTest::qWaitForWindowExposed(&run.form));
            QCOMPARE(run.form.size(), client);
            run.close();
            QCOMPARE(savedSize(), client.grownBy(kCounted));
            QCOMPARE(
                IniFile::read(IniLocation::besideExecutable(), "Bounds", "Form1.DesignedFrame"),
                QStringLiteral("%1,%2").arg(client.width() + 8).arg(client.height() + 46));
        }
    }

    // A window larger than its screen's free area, from a saved size or its own at the first
    // start, is made to fit it with its frame.
    void windowFitsTheFreeArea_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::newRow("first start") << QByteArray();
        QTest::newRow("saved larger") << iniWith("0,-1,-1,-1,-1,0,0,5000,4000", true);
        QTest::newRow("saved larger by an earlier version")
            << iniWith("0,-1,-1,-1,-1,0,0,5000,4000", false);
    }
    void windowFitsTheFreeArea() {
        QFETCH(QByteArray, file);
        if (!file.isNull())
            QVERIFY(TestFiles::write(IniLocation::besideExecutable().shownPath(), file));
        const QSize free = QGuiApplication::primaryScreen()->availableGeometry().size();
        QMainWindow form;
        form.resize(free * 2);
        auto* keeper = new PlacementKeeper(&form);
        keeper->restore();
        const QMargins frame = form.windowHandle()->frameMargins();
        QCOMPARE(form.size(), free.shrunkBy(frame));
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCOMPARE(form.frameGeometry().size(), free);
    }

    // Maximized by a window manager that gives the window the maximized size before it says
    // it is maximized (fluxbox), the window has that size as Qt's normal geometry: the size it
    // had before is saved as the normal one, with the maximized state.
    void maximizedAfterItsSizeSavesTheNormalSize() {
        {
            Run run;
            run.form.show();
            QVERIFY(QTest::qWaitForWindowExposed(&run.form));
            run.form.resize(600, 400);
            QTRY_COMPARE(run.form.size(), QSize(600, 400));
            const QMargins frame = run.form.windowHandle()->frameMargins();
            const QRect free = run.form.screen()->availableGeometry();
            run.form.setGeometry(free.marginsRemoved(frame));
            QTRY_COMPARE(run.form.size(), free.size().shrunkBy(frame));
            run.form.setWindowState(Qt::WindowMaximized);
            QTRY_VERIFY(run.form.isMaximized());
            run.close();
        }
        QCOMPARE(saved().section(u',', 0, 0), QStringLiteral("2"));
        QCOMPARE(savedSize(), QSize(600, 400).grownBy(kCounted));
    }

    // A window manager that lays the window out across the screen's free area (a tiling one's
    // tile, a side it was snapped to) does not choose its size: the last size it had otherwise is
    // saved. A size of its own again is saved as it is.
    void layoutIsNotSavedAsTheSize() {
        QSize frame;
        const QSize counted(8, 46);
        {
            Run run;
            run.form.show();
            QVERIFY(QTest::qWaitForWindowExposed(&run.form));
            run.form.resize(600, 400);
            frame = run.form.frameGeometry().size() - run.form.size();
            const QSize free = run.form.screen()->availableGeometry().size();
            run.form.resize(free.width() - frame.width(), 400);
            QTRY_COMPARE(run.form.width(), free.width() - frame.width());
            run.close();
        }
        QCOMPARE(savedSize(), QSize(600, 400) + counted);
        {
            Run run;
            run.form.show();
            QVERIFY(QTest::qWaitForWindowExposed(&run.form));
            run.form.resize(500, 350);
            QTRY_COMPARE(run.form.size(), QSize(500, 350));
            run.close();
        }
        QCOMPARE(savedSize(), QSize(500, 350) + counted);
    }

    void savedState_data() {
        QTest::addColumn<QString>("saved");
        QTest::addColumn<bool>("resumeIconic");
        QTest::addColumn<Qt::WindowStates>("state");
        QTest::newRow("minimized, main window")
            << "1,-1,-1,-1,-1,10,20,610,420" << false << Qt::WindowStates(Qt::WindowNoState);
        QTest::newRow("minimized, resumed")
            << "1,-1,-1,-1,-1,10,20,610,420" << true << Qt::WindowStates(Qt::WindowMinimized);
        QTest::newRow("maximized")
            << "2,-1,-1,-1,-1,10,20,610,420" << false << Qt::WindowStates(Qt::WindowMaximized);
        QTest::newRow("no such state")
            << "7,-1,-1,-1,-1,10,20,610,420" << false << Qt::WindowStates(Qt::WindowNoState);
    }
    void savedState() {
        QFETCH(QString, saved);
        QFETCH(bool, resumeIconic);
        QFETCH(Qt::WindowStates, state);
        QVERIFY(
            TestFiles::write(IniLocation::besideExecutable().shownPath(), iniWith(saved, true)));
        QMainWindow form;
        form.setObjectName(QStringLiteral("Form1"));
        auto* keeper = new PlacementKeeper(&form);
        keeper->setResumeMinimized(resumeIconic);
        keeper->restore();
        QVERIFY(!form.isVisible()); // applied before the first showing
        QCOMPARE(form.windowState(), state);
        // The rectangle is the normal one whatever the state: its frame stands where it says,
        // and it counts the designed frame around the client area.
        const QMargins frame = form.windowHandle()->frameMargins();
        QCOMPARE(form.normalGeometry(),
                 QRect(10 + frame.left(), 20 + frame.top(), 600 - 8, 400 - 46));
    }

    void unusableEntryChangesNothing_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::newRow("8 items") << QByteArray("[Bounds]\nForm1.Bounds=2,-1,-1,-1,-1,1,2,900\n");
        QTest::newRow("10 items") << QByteArray(
            "[Bounds]\nForm1.Bounds=2,-1,-1,-1,-1,1,2,900,800,0\n");
        QTest::newRow("empty value") << QByteArray("[Bounds]\nForm1.Bounds=\n");
        QTest::newRow("another form's key")
            << QByteArray("[Bounds]\nForm2.Bounds=2,-1,-1,-1,-1,1,2,900,800\n");
    }
    void unusableEntryChangesNothing() {
        QFETCH(QByteArray, file);
        QVERIFY(TestFiles::write(IniLocation::besideExecutable().shownPath(), file));
        Run run;
        QCOMPARE(run.form.size(), QSize(558, 359));
        QCOMPARE(run.form.windowState(), Qt::WindowNoState);
    }

    // A size the window cannot take is not applied as saved: too small or beyond 32 bits keeps
    // the window's own, larger than the screen is reduced to the screen's available area. The
    // window shows, and the next save writes a rectangle it can take again.
    void unusableSizes_data() {
        QTest::addColumn<QString>("saved");
        // The outer size the window takes; -1 for the window's own, 0 for the screen's.
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::newRow("negative size") << "0,-1,-1,-1,-1,500,500,100,100" << -1 << -1;
        QTest::newRow("two pixels wide") << "0,-1,-1,-1,-1,100,100,102,400" << -1 << 300;
        QTest::newRow("zero, maximized") << "2,-1,-1,-1,-1,500,500,500,500" << -1 << -1;
        QTest::newRow("32-bit extremes")
            << "0,-1,-1,-1,-1,-2147483648,-2147483648,2147483647,2147483647" << -1 << -1;
        QTest::newRow("huge") << "0,-1,-1,-1,-1,0,0,99999,99999" << 0 << 0;
        QTest::newRow("at the top of 32 bits")
            << "0,-1,-1,-1,-1,2147483000,2147483000,2147483600,2147483400" << 600 << 400;
    }
    void unusableSizes() {
        QFETCH(QString, saved);
        QFETCH(int, width);
        QFETCH(int, height);
        QVERIFY(TestFiles::write(IniLocation::besideExecutable().shownPath(),
                                 "[Bounds]\nForm1.Bounds=" + saved.toLatin1() + "\n"));
        Run run;
        const QMargins frame = run.form.windowHandle()->frameMargins();
        const QSize available = QGuiApplication::primaryScreen()->availableGeometry().size();
        const auto pick = [](int want, int own, int screen) {
            return want < 0 ? own : want == 0 ? screen : want;
        };
        const QSize outer(pick(width, 558 + frame.left() + frame.right(), available.width()),
                          pick(height, 359 + frame.top() + frame.bottom(), available.height()));
        QCOMPARE(run.form.normalGeometry().size(), outer.shrunkBy(frame));
        run.form.showNormal();
        QVERIFY(QTest::qWaitForWindowExposed(&run.form));
        QCOMPARE(run.form.size(), outer.shrunkBy(frame));
        run.close();
        QCOMPARE(savedSize(), outer.shrunkBy(frame).grownBy(kCounted));
    }

    // Qt keeps no minimized or maximized positions: saved ones go back unchanged at the next
    // save, and without them -1 is written.
    void positionsQtLacksAreWrittenBack_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("written"); // the first five items written back
        QTest::newRow("a player's positions")
            << QByteArray("[Bounds]\nForm1.Bounds=0,5,6,7,8,100,100,702,475\n") << "0,5,6,7,8";
        QTest::newRow("minimized, not resumed")
            << QByteArray("[Bounds]\nForm1.Bounds=1,-32000,-32000,-4,-23,0,0,600,400\n")
            << "0,-32000,-32000,-4,-23";
        QTest::newRow("items that are no numbers")
            << QByteArray("[Bounds]\nForm1.Bounds=0,x,6,,8,100,100,702,475\n") << "0,-1,6,-1,8";
        QTest::newRow("no file") << QByteArray() << "0,-1,-1,-1,-1";
        QTest::newRow("8 items") << QByteArray("[Bounds]\nForm1.Bounds=0,5,6,7,8,1,2,900\n")
                                 << "0,-1,-1,-1,-1";
    }
    void positionsQtLacksAreWrittenBack() {
        QFETCH(QByteArray, file);
        QFETCH(QString, written);
        if (!file.isNull())
            QVERIFY(TestFiles::write(IniLocation::besideExecutable().shownPath(), file));
        Run run;
        run.form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&run.form));
        run.close();
        const QString saved =
            IniFile::read(IniLocation::besideExecutable(), "Bounds", "Form1.Bounds");
        QCOMPARE(saved.section(u',', 0, 4), written);
    }

    // An item that is not a number keeps the window's own value: before its first showing,
    // the place its form moved it to (Qt's place of the outer frame) and its size.
    void itemsThatAreNoNumbersKeepTheDesignedPlace_data() {
        QTest::addColumn<QString>("saved");
        QTest::addColumn<QRect>("outer");
        QTest::newRow("top") << "0,-1,-1,-1,-1,100,x,702,520" << QRect(100, 175, 602, 345);
        QTest::newRow("left and top") << "0,-1,-1,-1,-1,,y,702,520" << QRect(212, 175, 490, 345);
        QTest::newRow("right and bottom")
            << "0,-1,-1,-1,-1,100,50,r,b" << QRect(100, 50, 212 + 558 - 100, 175 + 359 - 50);
        QTest::newRow("all four") << "0,-1,-1,-1,-1,a,b,c,d" << QRect(212, 175, 558, 359);
    }
    void itemsThatAreNoNumbersKeepTheDesignedPlace() {
        QFETCH(QString, saved);
        QFETCH(QRect, outer);
        IniFile::write(IniLocation::besideExecutable(), "Bounds", "Form1.Bounds", saved);
        QMainWindow form;
        form.move(212, 175); // before the native window exists, as a form does
        form.winId();
        const QMargins frame = form.windowHandle()->frameMargins();
        form.resize(QSize(558, 359).shrunkBy(frame)); // the outer size
        auto* keeper = new PlacementKeeper(&form);
        keeper->restore();
        QCOMPARE(form.normalGeometry(), outer.marginsRemoved(frame));
    }

    void memoryOffNeitherRestoresNorSaves() {
        const QByteArray old = "[Bounds]\nForm1.Bounds=0,-1,-1,-1,-1,10,20,610,420\n";
        QVERIFY(TestFiles::write(IniLocation::besideExecutable().shownPath(), old));
        QMainWindow form;
        form.setObjectName(QStringLiteral("Form1"));
        form.resize(558, 359);
        auto* keeper = new PlacementKeeper(&form);
        keeper->setEnabled(false);
        keeper->restore();
        QCOMPARE(form.size(), QSize(558, 359));
        form.show();
        form.windowHandle()->destroy();
        QCOMPARE(TestFiles::read(IniLocation::besideExecutable().shownPath()), old);
    }

    // The keeper only looks: every event reaches the window as if it were not there.
    void keeperPassesEveryEventOn() {
        Run run;
        QEvent event(QEvent::Type(QEvent::User + 1));
        QVERIFY(!run.keeper->eventFilter(run.form.windowHandle(), &event));
        run.form.resize(321, 123);
        run.form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&run.form));
        QCOMPARE(run.form.windowHandle()->size(), QSize(321, 123));
        QVERIFY(run.form.close());
        QVERIFY(!run.form.isVisible());
    }

    void keeperGoneFirstSavesNothing() {
        Run run;
        run.form.show();
        run.keeper.reset();
        run.close();
        QVERIFY(!QFile::exists(IniLocation::besideExecutable().shownPath()));
    }

    void nativeWindowGoneFirstLeavesTheKeeperHarmless() {
        QObject owner;
        auto form = std::make_unique<QMainWindow>();
        auto* keeper = new PlacementKeeper(form.get());
        keeper->setParent(&owner); // outlives the window it watched
        keeper->restore();
        form->windowHandle()->destroy(); // saves as it goes
        QVERIFY(QFile::exists(IniLocation::besideExecutable().shownPath()));
        form.reset();
    }

#ifdef Q_OS_UNIX
    // Someone else's link in the placement's place: the player is told at start, in a box naming
    // the file, and nothing is written through it at closing.
    void someoneElsesLinkIsReportedAtStart() {
        if (::geteuid() != 0)
            QSKIP("only root can give a link to another user");
        QTemporaryDir elsewhere;
        const QString target = elsewhere.filePath(QStringLiteral("theirs.ini"));
        QVERIFY(TestFiles::write(target, "; root's\n"));
        const QString ini = IniLocation::besideExecutable().shownPath();
        QVERIFY(QFile::link(target, ini));
        QCOMPARE(::lchown(QFile::encodeName(ini).constData(), 4242, 4242), 0);
        QStringList reported;
        ErrorBox::setSink([&reported](const QString& message) { reported << message; });
        const auto sinkBack = qScopeGuard([] { ErrorBox::setSink({}); });
        {
            Run run;
            QCOMPARE(
                reported,
                QStringList{ini +
                            " にはウィンドウの大きさを保存しません: ほかのユーザーのリンクです"});
            run.form.show();
            run.close();
        }
        QCOMPARE(TestFiles::read(target), QByteArray("; root's\n"));
        QCOMPARE(TestFiles::kindOf(ini), "link to " + target);
    }

#endif

    // A folder where the file should be: the save at shut-down fails. The window goes all the
    // same, the failure is said on the console, with no box (there is no window left to show
    // one over), and the folder is left as it was, with nothing written beside it.
    void failedSaveAtShutDownEndsQuietly() {
        const QString ini = IniLocation::besideExecutable().shownPath();
        QVERIFY(QDir().mkpath(ini));
        const auto removeFolder = qScopeGuard([&ini] { QDir().rmdir(ini); });
        const QStringList besideBefore =
            QFileInfo(ini).dir().entryList(QDir::AllEntries | QDir::Hidden);
        QStringList boxes;
        ErrorBox::setSink([&boxes](const QString& message) { boxes << message; });
        const auto sinkBack = qScopeGuard([] { ErrorBox::setSink({}); });
        Run run;
        run.form.show();
        const QString console = Console::during([&run] { run.close(); });
        QVERIFY(!run.form.isVisible());
        QVERIFY(!run.form.windowHandle()->handle()); // the native window is gone
        QVERIFY2(console.contains(ini + " を書き込めません"), qPrintable(console));
        QCOMPARE(boxes, QStringList());
        QCOMPARE(TestFiles::kindOf(ini), QString("folder"));
        QCOMPARE(QDir(ini).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList());
        QCOMPARE(QFileInfo(ini).dir().entryList(QDir::AllEntries | QDir::Hidden), besideBefore);
    }
};

GERAPON_TEST_MAIN(PlacementTest)
#include "tst_placement.moc"
