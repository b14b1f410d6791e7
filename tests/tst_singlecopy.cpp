// One copy per folder: a second claim on a held folder is refused without touching it, however
// long the first has held it and whichever process holds it; a lock no running copy holds is
// taken over, whatever was left under its name; where the folder has no room for a lock, the
// player's state folder holds it; on a file system without locks, the lock file names its holder,
// and is taken over only when that holder is gone from this computer; where no lock at all can be
// had, a box says so and the game plays.
#include "support/AsPlayer.h"
#include "support/TestMain.h"

#include "app/SingleCopy.h"
#include "platform/widgets/ErrorBox.h"
#include "support/TestFiles.h"
#ifdef Q_OS_UNIX
#include "support/NoLocks.h"
#endif

#include <QDateTime>
#include <QDir>
#include <QMap>
#include <QProcess>
#include <QScopeGuard>
#include <QSysInfo>
#include <QTemporaryDir>
#include <csignal>
#include <optional>
#include <unistd.h>

namespace {

const QString kPlaysUnguarded = QStringLiteral(
    "ゲラポンはこのまま起動しますが、このフォルダーで二つ目が起動するのを防げません。");

// The player's state folder ($XDG_STATE_HOME) in a scratch folder for as long as it lives, or,
// `usable` false, a file where it should be, so that nothing can be made there.
class StateHome {
public:
    explicit StateHome(bool usable = true) : m_before(qgetenv("XDG_STATE_HOME")) {
        m_path = usable ? m_dir.path() : m_dir.filePath("a file");
        if (!usable)
            static_cast<void>(TestFiles::write(m_path, "not a folder\n"));
        qputenv("XDG_STATE_HOME", QFile::encodeName(m_path));
    }
    ~StateHome() { qputenv("XDG_STATE_HOME", m_before); }
    StateHome(const StateHome&) = delete;
    StateHome& operator=(const StateHome&) = delete;
    // The lock files there.
    QStringList locks() const {
        return QDir(m_dir.filePath("gerapon")).entryList({"*.lock"}, QDir::Files | QDir::System);
    }

private:
    QByteArray m_before;
    QTemporaryDir m_dir;
    QString m_path;
};

#ifdef Q_OS_UNIX
// What the lock file of a game holds: its process, its computer, its boot and when the process
// started, as the system counts it (the 22nd field of its /proc stat).
QByteArray holder(qint64 pid, const QByteArray& computer, const QByteArray& boot,
                  const QByteArray& start) {
    return "pid " + QByteArray::number(pid) + "\ncomputer " + computer + "\nboot " + boot +
           "\nstart " + start + '\n';
}
QByteArray thisComputer() {
    return QSysInfo::machineHostName().toUtf8();
}
QByteArray thisBoot() {
    return TestFiles::read("/proc/sys/kernel/random/boot_id").trimmed();
}
QByteArray startOf(qint64 pid) {
    const QByteArray stat = TestFiles::read(QString("/proc/%1/stat").arg(pid));
    return stat.mid(stat.lastIndexOf(')') + 2).split(' ').value(19);
}
QByteArray holderOf(qint64 pid) {
    return holder(pid, thisComputer(), thisBoot(), startOf(pid));
}

// What this process's lock file holds.
QByteArray ownLock() {
    return holderOf(getpid());
}
#else
QByteArray ownLock() {
    return QByteArray::number(getpid()) + '\n';
}
#endif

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
    // Never the state folder of whoever runs the tests.
    void initTestCase() { QVERIFY(m_state.isValid()); }
    void init() { qputenv("XDG_STATE_HOME", QFile::encodeName(m_state.path())); }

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
        QCOMPARE(TestFiles::read(lockPath), ownLock());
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
            QCOMPARE(TestFiles::read(lockPath), ownLock());
            QVERIFY(!claim(dir.path()));
        }
        QCOMPARE(reported, QStringList());
        QCOMPARE(TestFiles::kindOf(lockPath), QString("missing"));
        if (kind == "link to a file")
            QCOMPARE(TestFiles::read(linked), content);
    }

#ifdef Q_OS_UNIX
    // Where no lock can be made in the game's folder, one in the player's state folder, named
    // after the game's folder, keeps a second copy out: one started by another path too. What
    // stands under the lock's name is left as it is, and nothing is said.
    void aFolderWithoutRoomForALockIsGuardedFromTheStateFolder_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("locksRefused");
        QTest::newRow("a read-only folder") << "read-only" << false;
        QTest::newRow("a read-only folder without locks") << "read-only" << true;
        QTest::newRow("a lock left by a copy that is gone, in a read-only folder, without locks")
            << "left, read-only" << true;
        QTest::newRow("a FIFO under the name") << "fifo" << false;
        QTest::newRow("a folder under the name") << "folder" << false;
        QTest::newRow("a link to a device under the name") << "device" << false;
    }
    void aFolderWithoutRoomForALockIsGuardedFromTheStateFolder() {
        GERAPON_AS_PLAYER();
        QFETCH(QString, kind);
        QFETCH(bool, locksRefused);
        const StateHome state;
        QTemporaryDir dir;
        const QString lockPath = dir.filePath(SingleCopy::kLockName);
        if (kind == "left, read-only")
            QVERIFY(
                TestFiles::write(lockPath, holder(999'999'999, thisComputer(), thisBoot(), "1")));
        else if (kind != "read-only")
            QVERIFY(TestFiles::makeSpecial(lockPath, kind));
        const QString before = TestFiles::kindOf(lockPath);
        // Read only where reading cannot hang (a FIFO) or run for ever (a device).
        const auto bytes = [&] {
            return before == "file" ? TestFiles::read(lockPath) : before.toUtf8();
        };
        const QByteArray bytesBefore = bytes();
        if (kind.contains("read-only"))
            QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));
        const auto writable = qScopeGuard([&] {
            QFile::setPermissions(dir.path(),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        });
        const QString otherPath = dir.path() + ".link";
        QVERIFY(QFile::link(dir.path(), otherPath));
        const auto unlink = qScopeGuard([&] { QFile::remove(otherPath); });
        std::optional<NoLocks> refused;
        if (locksRefused)
            refused.emplace();
        QStringList reported;
        ErrorBox::setSink([&reported](const QString& message) { reported << message; });
        const auto sinkBack = qScopeGuard([] { ErrorBox::setSink({}); });

        std::optional<SingleCopy> first(folderAt(dir.path()));
        QVERIFY(first->claim());
        QCOMPARE(state.locks().size(), 1);
        QVERIFY(!claim(otherPath));
        QVERIFY(!claim(dir.path()));
        first.reset();
        QCOMPARE(state.locks(), QStringList());
        QVERIFY(claim(otherPath));
        QCOMPARE(reported, QStringList());
        QCOMPARE(TestFiles::kindOf(lockPath), before);
        QCOMPARE(bytes(), bytesBefore);
    }

    // Where no lock can be had at all, neither in the game's folder nor in the state folder, the
    // player is told so, and plays.
    void whereNoLockCanBeHadABoxSaysSoAndTheGamePlays_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("problem");
        QTest::newRow("a read-only folder") << "read-only"
                                            << "作成できません: アクセスが拒否されました";
        QTest::newRow("a missing folder") << "missing"
                                          << "作成できません: ファイルが見つかりません";
        QTest::newRow("a FIFO under the name") << "fifo"
                                               << "開けません: 通常のファイルではありません";
        QTest::newRow("a folder under the name") << "folder"
                                                 << "開けません: 同じ名前のフォルダーがあります";
    }
    void whereNoLockCanBeHadABoxSaysSoAndTheGamePlays() {
        GERAPON_AS_PLAYER();
        QFETCH(QString, kind);
        QFETCH(QString, problem);
        const StateHome state(false);
        QTemporaryDir dir;
        QString folder = dir.path();
        if (kind == "missing")
            folder = dir.filePath("gone");
        else if (kind == "read-only")
            QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
        else
            QVERIFY(TestFiles::makeSpecial(dir.filePath(SingleCopy::kLockName), kind));
        const auto writable = qScopeGuard([&] {
            QFile::setPermissions(dir.path(),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        });
        QStringList reported;
        ErrorBox::setSink([&reported](const QString& message) { reported << message; });
        const auto sinkBack = qScopeGuard([] { ErrorBox::setSink({}); });
        QVERIFY(claim(folder));
        const QString lockPath = QDir(folder).filePath(SingleCopy::kLockName);
        QCOMPARE(reported, QStringList{lockPath + " を" + problem + "\n" + kPlaysUnguarded});
        if (kind == "read-only" || kind == "missing")
            QCOMPARE(TestFiles::kindOf(lockPath), QString("missing"));
    }

    // Where the file system refuses locks, having made the lock file is the lock: it names its
    // holder, keeps a second copy out, and goes when the copy ends.
    void withoutLocksMakingTheFileIsTheLock() {
        const NoLocks refused;
        QTemporaryDir dir;
        const QString lockPath = dir.filePath(SingleCopy::kLockName);
        std::optional<SingleCopy> first(folderAt(dir.path()));
        QVERIFY(first->claim());
        QCOMPARE(TestFiles::read(lockPath), holderOf(getpid()));
        QVERIFY(!claim(dir.path()));
        QCOMPARE(TestFiles::read(lockPath), holderOf(getpid()));
        first.reset();
        QCOMPARE(TestFiles::kindOf(lockPath), QString("missing"));
        QVERIFY(claim(dir.path()));
    }

    // A lock file found there is another copy's unless its holder is gone from this computer:
    // ended, its number since given to another process, or from an earlier boot. One of another
    // computer is never taken over, and the box names that computer. One that names no holder
    // is being written, unless it is older than a copy takes to write it.
    void withoutLocksALockIsTakenOverOnlyWhenItsHolderIsGone_data() {
        QTest::addColumn<QString>("who");
        QTest::addColumn<int>("ageSeconds");
        QTest::addColumn<bool>("held");
        QTest::newRow("a running process of this computer") << "running" << 0 << true;
        QTest::newRow("an ended process of this computer") << "ended" << 0 << false;
        QTest::newRow("its number now another process's") << "renumbered" << 0 << false;
        QTest::newRow("a process of an earlier boot") << "earlier boot" << 0 << false;
        QTest::newRow("a process of another computer") << "other computer" << 600 << true;
        QTest::newRow("nobody, just made") << "nobody" << 0 << true;
        QTest::newRow("nobody, a minute ago") << "nobody" << 60 << false;
        QTest::newRow("garbage, a minute ago") << "garbage" << 60 << false;
    }
    void withoutLocksALockIsTakenOverOnlyWhenItsHolderIsGone() {
        QFETCH(QString, who);
        QFETCH(int, ageSeconds);
        QFETCH(bool, held);
        QProcess sleeper;
        sleeper.start("sleep", {"60"});
        QVERIFY(sleeper.waitForStarted());
        const qint64 pid = sleeper.processId();
        QByteArray content = holderOf(pid);
        if (who != "running") {
            sleeper.kill();
            QVERIFY(sleeper.waitForFinished());
        }
        if (who == "renumbered")
            content = holder(getpid(), thisComputer(), thisBoot(), "1");
        else if (who == "earlier boot")
            content = holder(getpid(), thisComputer(), "00000000-0000-0000-0000-000000000000",
                             startOf(getpid()));
        else if (who == "other computer")
            content = holder(pid, "elsewhere.example", "", "1");
        else if (who == "nobody")
            content = "";
        else if (who == "garbage")
            content = "\xff\xfe junk\n";
        QTemporaryDir dir;
        const QString lockPath = dir.filePath(SingleCopy::kLockName);
        QVERIFY(TestFiles::write(lockPath, content));
        QFile lock(lockPath);
        QVERIFY(lock.open(QIODevice::ReadWrite));
        QVERIFY(lock.setFileTime(QDateTime::currentDateTime().addSecs(-ageSeconds),
                                 QFileDevice::FileModificationTime));
        lock.close();
        const NoLocks refused;
        QStringList reported;
        ErrorBox::setSink([&reported](const QString& message) { reported << message; });
        const auto sinkBack = qScopeGuard([] { ErrorBox::setSink({}); });

        SingleCopy copy(folderAt(dir.path()));
        QCOMPARE(copy.claim(), !held);
        if (held) {
            QCOMPARE(TestFiles::read(lockPath), content);
            copy.tellAlreadyRunning();
            QCOMPARE(reported,
                     QStringList{who == "other computer"
                                     ? "ゲラポンはこのフォルダーで、ほかのコンピューター"
                                       "（elsewhere.example）ですでに起動しています。"
                                     : "ゲラポンはこのフォルダーですでに起動しています。"});
        } else {
            QCOMPARE(TestFiles::read(lockPath), holderOf(getpid()));
            QCOMPARE(reported, QStringList());
        }
        if (who == "running") {
            // Once it has ended, its lock is taken over.
            sleeper.kill();
            QVERIFY(sleeper.waitForFinished());
            SingleCopy next(folderAt(dir.path()));
            QVERIFY(next.claim());
            QCOMPARE(TestFiles::read(lockPath), holderOf(getpid()));
        }
    }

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

    // The second copy's word, through the game's one box channel.
    void aSecondCopyIsToldInTheGamesBox() {
        QTemporaryDir dir;
        SingleCopy first(folderAt(dir.path()));
        QVERIFY(first.claim());
        SingleCopy second(folderAt(dir.path()));
        QVERIFY(!second.claim());
        QStringList reported;
        ErrorBox::setSink([&reported](const QString& message) { reported << message; });
        const auto sinkBack = qScopeGuard([] { ErrorBox::setSink({}); });
        second.tellAlreadyRunning();
        QCOMPARE(reported, QStringList{"ゲラポンはこのフォルダーですでに起動しています。"});
    }

private:
    QTemporaryDir m_state;
};

GERAPON_TEST_MAIN(SingleCopyTest)
#include "tst_singlecopy.moc"
