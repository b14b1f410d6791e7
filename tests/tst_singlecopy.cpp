// One copy per folder: a second claim on a held folder is refused without touching it, however
// long the first has held it and whichever process holds it; a lock no running copy holds is
// taken over, whatever was left under its name; a folder where no lock can be made does not
// stop the game.
#include "support/AsPlayer.h"
#include "support/TestMain.h"

#include "app/SingleCopy.h"
#include "platform/widgets/ErrorBox.h"
#include "support/TestFiles.h"

#include <QDateTime>
#include <QDir>
#include <QMap>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <optional>
#include <unistd.h>

namespace {

// Every file in the folder with its bytes.
QMap<QString, QByteArray> contents(const QString& folder) {
    QMap<QString, QByteArray> files;
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden))
        files.insert(name, TestFiles::read(dir.filePath(name)));
    return files;
}

OpenFolder folderAt(const QString& path) {
    return OpenFolder::open(QFile::encodeName(path));
}

bool claim(const QString& folder) {
    return SingleCopy(folderAt(folder)).claim();
}

} // namespace

class SingleCopyTest : public QObject {
    Q_OBJECT

private slots:
    void aSecondCopyInTheSameFolderIsRefusedUntilTheFirstEnds() {
        QTemporaryDir dir;
        QVERIFY(TestFiles::write(dir.filePath("Best.dat"), TestFiles::record(7)));
        std::optional<SingleCopy> first(folderAt(dir.path()));
        QVERIFY(first->claim());
        QVERIFY(QFile::exists(dir.filePath(SingleCopy::kLockName)));
        const auto before = contents(dir.path());

        QVERIFY(!claim(dir.path()));
        QCOMPARE(contents(dir.path()), before);
        // However long the first copy has been playing.
        QFile lock(dir.filePath(SingleCopy::kLockName));
        QVERIFY(lock.open(QIODevice::ReadWrite));
        QVERIFY(lock.setFileTime(QDateTime::currentDateTime().addDays(-2),
                                 QFileDevice::FileModificationTime));
        lock.close();
        QVERIFY(!claim(dir.path()));
        // Another folder is another game.
        QTemporaryDir other;
        QVERIFY(claim(other.path()));

        first.reset();
        QVERIFY(!QFile::exists(dir.filePath(SingleCopy::kLockName)));
        QVERIFY(claim(dir.path()));
    }

#ifdef Q_OS_UNIX
    // The lock is the system's: held while the copy runs, let go when it ends, however it ends.
    // Here another process holds it, and then is gone.
    void aLockHeldByAnotherProcessRefusesUntilItEnds() {
        QTemporaryDir dir;
        const QString lockPath = dir.filePath(SingleCopy::kLockName);
        QVERIFY(TestFiles::write(lockPath, "4242\n"));
        QProcess holder;
        holder.start("flock", {"--exclusive", lockPath, "sh", "-c", "echo held; exec cat"});
        QVERIFY(holder.waitForReadyRead(10000));
        QCOMPARE(holder.readLine(), QByteArray("held\n"));
        QVERIFY(!claim(dir.path()));
        QCOMPARE(TestFiles::read(lockPath), QByteArray("4242\n"));
        holder.closeWriteChannel(); // cat ends, and the lock with it
        QVERIFY(holder.waitForFinished(10000));
        SingleCopy next(folderAt(dir.path()));
        QVERIFY(next.claim());
        QCOMPARE(TestFiles::read(lockPath), QByteArray::number(getpid()) + '\n');
    }

#endif

    // What a copy that is gone left under the lock's name is taken over, whatever it holds: no
    // running copy holds a lock on it. A link is replaced, never written through.
    void aLockNoRunningCopyHoldsIsTakenOver_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("content");
        // As the last version wrote it, naming a process that has ended.
        QTest::newRow("an ended copy's") << "file" << QByteArray("999999999\ngerapon\nhost\n");
        // Killed between making the file and writing it.
        QTest::newRow("empty") << "file" << QByteArray("");
        QTest::newRow("garbage") << "file" << QByteArray("\xff\xfe junk\0\x01", 10);
        // Naming a process that runs, but holds no lock.
        QTest::newRow("a running process's number") << "file" << QByteArray("1\n");
        QTest::newRow("a link to nothing") << "dangling link" << QByteArray();
        QTest::newRow("a link to a file") << "link to a file" << QByteArray("mine\n");
    }
    void aLockNoRunningCopyHoldsIsTakenOver() {
        GERAPON_AS_PLAYER();
        QFETCH(QString, kind);
        QFETCH(QByteArray, content);
        QTemporaryDir dir;
        const QString lockPath = dir.filePath(SingleCopy::kLockName);
        const QString linked = dir.filePath("linked");
        if (!TestFiles::systemHas(kind == "link to a file" ? QString("link") : kind))
            QSKIP("this system has no such file");
        if (kind == "file")
            QVERIFY(TestFiles::write(lockPath, content));
        else if (kind == "dangling link")
            QVERIFY(TestFiles::makeSpecial(lockPath, kind));
        else
            QVERIFY(TestFiles::write(linked, content) && QFile::link(linked, lockPath));
        QStringList reported;
        ErrorBox::setSink([&reported](const QString& message) { reported << message; });
        const auto sinkBack = qScopeGuard([] { ErrorBox::setSink({}); });
        {
            SingleCopy copy(folderAt(dir.path()));
            QVERIFY(copy.claim());
            QCOMPARE(TestFiles::kindOf(lockPath), QString("file"));
            QCOMPARE(TestFiles::read(lockPath), QByteArray::number(getpid()) + '\n');
            QVERIFY(!claim(dir.path()));
        }
        QCOMPARE(reported, QStringList());
        QCOMPARE(TestFiles::kindOf(lockPath), QString("missing"));
        if (kind == "link to a file")
            QCOMPARE(TestFiles::read(linked), content);
    }

    void aFolderWithoutRoomForALockDoesNotStopTheGame_data() {
        QTest::addColumn<bool>("readOnly");
        QTest::newRow("missing folder") << false;
        QTest::newRow("read-only folder") << true;
    }
    void aFolderWithoutRoomForALockDoesNotStopTheGame() {
        GERAPON_AS_PLAYER();
        QFETCH(bool, readOnly);
        if (readOnly && !TestFiles::systemHas("read-only folder"))
            QSKIP("this system has no such folder");
        QTemporaryDir dir;
        QString folder = dir.filePath("gone");
        if (readOnly) {
            folder = dir.path();
            QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
        }
        QVERIFY(claim(folder));
        QVERIFY(!QFile::exists(QDir(folder).filePath(SingleCopy::kLockName)));
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

#ifdef Q_OS_UNIX
    // A lock left in a folder that became read-only is held as it is: it cannot be replaced, but
    // holding it keeps a second copy out all the same.
    void aLockLeftInAReadOnlyFolderIsHeldAsItIs() {
        GERAPON_AS_PLAYER();
        QTemporaryDir dir;
        const QString lockPath = dir.filePath(SingleCopy::kLockName);
        QVERIFY(TestFiles::write(lockPath, "left\n"));
        QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));
        const auto writable = qScopeGuard([&] {
            QFile::setPermissions(dir.path(),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        });
        std::optional<SingleCopy> first(folderAt(dir.path()));
        QVERIFY(first->claim());
        QVERIFY(!claim(dir.path()));
        first.reset();
        QCOMPARE(TestFiles::read(lockPath), QByteArray("left\n"));
        QVERIFY(claim(dir.path()));
    }

#else
    // A lock left with the read-only attribute is held as it is: it cannot be written or
    // removed, but holding it keeps a second copy out all the same.
    void aReadOnlyLockLeftIsHeldAsItIs() {
        QTemporaryDir dir;
        const QString lockPath = dir.filePath(SingleCopy::kLockName);
        QVERIFY(TestFiles::write(lockPath, "left\n"));
        QVERIFY(TestFiles::setAttributes(lockPath, TestFiles::kReadOnly));
        const auto writable = qScopeGuard([&] { (void)TestFiles::setAttributes(lockPath, 0); });
        std::optional<SingleCopy> first(folderAt(dir.path()));
        QVERIFY(first->claim());
        QVERIFY(!claim(dir.path()));
        first.reset();
        QCOMPARE(TestFiles::read(lockPath), QByteArray("left\n"));
        QVERIFY(claim(dir.path()));
    }
#endif

    // Something other than a regular file under the lock's name is neither read (a FIFO would
    // hold the start up for ever) nor replaced: it is reported, and the game plays on.
    void aLockThatIsNoRegularFileIsRefusedAtOnce_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("a FIFO") << "fifo"
                                << "通常のファイルではありません";
        QTest::newRow("a link to a device") << "device"
                                            << "通常のファイルではありません";
        QTest::newRow("a folder") << "folder"
                                  << "同じ名前のフォルダーがあります";
    }
    void aLockThatIsNoRegularFileIsRefusedAtOnce() {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString lockPath = dir.filePath(SingleCopy::kLockName);
        if (!TestFiles::systemHas(kind))
            QSKIP("this system has no such file");
        QVERIFY(TestFiles::makeSpecial(lockPath, kind));
        const QString before = TestFiles::kindOf(lockPath);
        QStringList reported;
        ErrorBox::setSink([&reported](const QString& message) { reported << message; });
        const auto sinkBack = qScopeGuard([] { ErrorBox::setSink({}); });
        QVERIFY(claim(dir.path()));
        QCOMPARE(reported, QStringList{lockPath + " を開けません: " + reason});
        QCOMPARE(TestFiles::kindOf(lockPath), before);
    }

    // The second copy's word, through the game's one box channel.
    void aSecondCopyIsToldInTheGamesBox() {
        QStringList reported;
        ErrorBox::setSink([&reported](const QString& message) { reported << message; });
        const auto sinkBack = qScopeGuard([] { ErrorBox::setSink({}); });
        SingleCopy::tellAlreadyRunning();
        QCOMPARE(reported, QStringList{"ゲラポンはこのフォルダーですでに起動しています。"});
    }
};

GERAPON_TEST_MAIN(SingleCopyTest)
#include "tst_singlecopy.moc"
