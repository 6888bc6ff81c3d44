#pragma once

#include <QDateTime>
#include <QString>

#include <cstdint>

// A file's size in bytes and the time it last changed.
struct FileInfo {
    std::int64_t size = 0;
    QDateTime lastModified;

    // "1.50 KB  ·  <age>", where `age` is the relative age of `lastModified` as the
    // application words it (the wording is localised, so the caller supplies it).
    QString desc(const QString &age) const;

    bool operator==(const FileInfo &) const = default;
    QString toString() const;
};
