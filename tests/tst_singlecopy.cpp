// One copy per folder: a second claim on a held folder is refused without touching it, however
// long the first has held it; a lock left by a copy that ended without letting go is taken over;
// a folder where no lock can be made does not stop the game.
#include "support/TestMain.h"

#include "app/SingleCopy.h"
#include "platform/ErrorBox.h"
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

} // namespace

class SingleCopyTest : public QObject {
    Q_OBJECT

private slots:
    void aSecondCopyInTheSameFolderIsRefusedUntilTheFirstEnds() {
        QTemporaryDir dir;
        QVERIFY(TestFiles::write(dir.filePath("Best.dat"), TestFiles::record(7)));
        std::optional<SingleCopy> first(dir.path());
        QVERIFY(first->claim());
        QVERIFY(QFile::exists(dir.filePath(SingleCopy::kLockName)));
        const auto before = contents(dir.path());

        QVERIFY(!SingleCopy(dir.path()).claim());
        QCOMPARE(contents(dir.path()), before);
        // However long the first copy has been playing.
        QFile lock(dir.filePath(SingleCopy::kLockName));
        QVERIFY(lock.open(QIODevice::ReadWrite));
        QVERIFY(lock.setFileTime(QDateTime::currentDateTime().addDays(-2),
                                 QFileDevice::FileModificationTime));
        lock.close();
        QVERIFY(!SingleCopy(dir.path()).claim());
        // Another folder is another game.
        QTemporaryDir other;
        QVERIFY(SingleCopy(other.path()).claim());

        first.reset();
        QVERIFY(!QFile::exists(dir.filePath(SingleCopy::kLockName)));
        QVERIFY(SingleCopy(dir.path()).claim());
    }

    void aLockLeftByACopyThatEndedIsTakenOver() {
        QTemporaryDir dir;
        const QString lockPath = dir.filePath(SingleCopy::kLockName);
        // The lock as this program writes it, but naming a process that has ended.
        QByteArray lock;
        {
            QLockFile own(lockPath);
            QVERIFY(own.tryLock(0));
            lock = TestFiles::read(lockPath);
        }
        QProcess ended;
        ended.start(QStringLiteral("true"), {});
        QVERIFY(ended.waitForStarted());
        const qint64 deadPid = ended.processId();
        QVERIFY(ended.waitForFinished());
        lock.replace(0, lock.indexOf('\n'), QByteArray::number(deadPid));
        QVERIFY(TestFiles::write(lockPath, lock));

        SingleCopy next(dir.path());
        QVERIFY(next.claim());
        QVERIFY(TestFiles::read(lockPath).startsWith(QByteArray::number(getpid()) + '\n'));
    }

    void aFolderWithoutRoomForALockDoesNotStopTheGame_data() {
        QTest::addColumn<bool>("readOnly");
        QTest::newRow("missing folder") << false;
        QTest::newRow("read-only folder") << true;
    }
    void aFolderWithoutRoomForALockDoesNotStopTheGame() {
        QFETCH(bool, readOnly);
        QTemporaryDir dir;
        QString folder = dir.filePath("gone");
        if (readOnly) {
            if (geteuid() == 0)
                QSKIP("root may write into a read-only folder");
            folder = dir.path();
            QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
        }
        QVERIFY(SingleCopy(folder).claim());
        QVERIFY(!QFile::exists(QDir(folder).filePath(SingleCopy::kLockName)));
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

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
        QVERIFY(TestFiles::makeSpecial(lockPath, kind));
        const QString before = TestFiles::kindOf(lockPath);
        QStringList reported;
        ErrorBox::setSink([&reported](const QString& message) { reported << message; });
        const auto sinkBack = qScopeGuard([] { ErrorBox::setSink({}); });
        QVERIFY(SingleCopy(dir.path()).claim());
        QCOMPARE(reported, QStringList{lockPath + " を開けません: " + reason});
        QCOMPARE(TestFiles::kindOf(lockPath), before);
    }
};

GERAPON_TEST_MAIN(SingleCopyTest)
#include "tst_singlecopy.moc"
