// One running copy of the game per folder: two copies playing from the same folder would
// overwrite each other's Best.dat and gerapon.ini.
#pragma once

#include <QLockFile>
#include <QString>

class SingleCopy {
public:
    // The lock file's name in the folder the game plays from.
    static const QString kLockName;

    explicit SingleCopy(const QString& folder);

    // False when another running copy holds the folder. True when this copy now holds it, and
    // also when no lock can be made there at all: a read-only folder must not stop the game.
    // Something other than a regular file under the lock's name (a FIFO would hold the start up
    // for ever) is not touched: it is reported in an error box and the game plays on unguarded.
    bool claim();

    // Tells the player, in a box, that the game already runs in this folder.
    static void tellAlreadyRunning();

private:
    QString m_fileName;
    QLockFile m_lock;
};
