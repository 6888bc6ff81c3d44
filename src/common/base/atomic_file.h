#pragma once

#include <QByteArray>
#include <QString>

// Small file helpers for settings files the application writes. Both throw
// std::runtime_error with the path and the reason on failure.

// Replaces the file whole (QSaveFile), creating its folder when needed. Owner-only
// files are readable and writable by their owner alone from the first byte on.
void writeFileAtomically(const QString &path, const QByteArray &bytes, bool ownerOnly = false);

// Removes the file; a file that is not there is fine.
void removeFileIfPresent(const QString &path);
