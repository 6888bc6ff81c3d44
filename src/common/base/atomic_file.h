#pragma once

#include <QByteArray>
#include <QString>

#include <stdexcept>
#include <string>

// Small file helpers for files the application writes.

// Why a file could not be written, as far as the user can act on it.
enum class WriteFailure {
    diskFull,    // no space left (or the file may grow no further)
    notWritable, // the folder cannot be written: read-only, not ours, not a folder
};

// The failure of a write or a removal: what, why, and the folder the user can look at.
class FileWriteError : public std::runtime_error {
public:
    FileWriteError(const std::string &what, WriteFailure kind, QString folder)
        : std::runtime_error(what)
        , m_kind(kind)
        , m_folder(std::move(folder))
    {
    }

    WriteFailure kind() const { return m_kind; }
    const QString &folder() const { return m_folder; }

    // The kind of an errno value of a failed write.
    static WriteFailure kindOf(int error);

private:
    WriteFailure m_kind;
    QString m_folder;
};

// Replaces the file whole, creating its folder when needed: the content is written to a new
// file beside it, flushed to the disk and renamed over it, so a crash or a full disk leaves
// the previous file. A link at `path` is followed (its target is replaced); owner-only files
// are readable and writable by their owner alone from the first byte on, others keep the mode
// of the file they replace. Throws FileWriteError.
void writeFileAtomically(const QString &path, const QByteArray &bytes, bool ownerOnly = false);

// The same for a file only this application reads, owner-only: whatever is at `path` (a link
// too) is replaced, never followed.
void replaceFileAtomically(const QString &path, const QByteArray &bytes);

// Removes the file; a file that is not there is fine. Throws FileWriteError.
void removeFileIfPresent(const QString &path);

// Writes all of `bytes` to the open file descriptor `fd`, going on after a write that a
// signal interrupted. False when a write failed (errno then says why).
bool writeAll(int fd, const QByteArray &bytes);
