// A folder the game opened, named from then on by the system's own handle: files in it are
// opened, replaced and renamed relative to it, so that nothing done to its path later (a folder
// renamed, or swapped for a link) can move a read or a write elsewhere. Names are bytes, as the
// file system keeps them: a folder named in any encoding works.
#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

class OpenFolder {
public:
    // No folder: every file in it is missing.
    OpenFolder() = default;
    // The current folder.
    static OpenFolder current();
    // The folder at `path`, links followed; a relative path starts in the current folder.
    static OpenFolder open(const QByteArray& path);
    // The same, a relative path starting in `base`.
    static OpenFolder open(const OpenFolder& base, const QByteArray& path);
    // The folder at the absolute `path`, made first when it is missing, with any folder above it
    // that is missing too; folders made are the user's alone.
    static OpenFolder made(const QByteArray& path);

    // Whether the running user may make files in it: the system's own answer (its mode, its ACL,
    // a read-only disk). False when it was not opened.
    bool isWritable() const;
    // Its path as it was opened, for messages only.
    QByteArray path() const;

    // What the system holds for it, defined by each system's implementation for its own use
    // (posix/OpenFolder.cpp); none for no folder.
    struct Handle;
    const Handle* handle() const { return m_handle.get(); }

private:
    std::shared_ptr<const Handle> m_handle;
};

// A file by its name in an open folder.
struct FileAt {
    OpenFolder folder;
    QByteArray name;

    // The file at `path`, its folder opened now: for paths that come as text.
    static FileAt path(const QString& path);
    // Its whole path, for messages.
    QString shownPath() const;
    // Whether something is at the name, links followed.
    bool exists() const;
    // Whether nothing is at the name, links followed (a link to nothing is missing); false when
    // the name cannot be looked at (a folder that was not opened or may not be searched).
    bool isMissing() const;
};
