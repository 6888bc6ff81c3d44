#pragma once

#include <QByteArray>
#include <QString>

// Small file helpers for files the application writes. The first two throw
// std::runtime_error with the path and the reason on failure.

// Replaces the file whole (QSaveFile), creating its folder when needed. Owner-only
// files are readable and writable by their owner alone from the first byte on.
void writeFileAtomically(const QString &path, const QByteArray &bytes, bool ownerOnly = false);

// Removes the file; a file that is not there is fine.
void removeFileIfPresent(const QString &path);

// Writes all of `bytes` to the open file descriptor `fd`, going on after a write that a
// signal interrupted. False when a write failed (errno then says why).
bool writeAll(int fd, const QByteArray &bytes);
