/*
 * Reads a picked file whole into memory and writes bytes to a chosen path, throwing Error on
 * failure.
 */
#include "common/picker.h"

#include "common/app_path.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

QString Picker::startFolder()
{
    return AppPath::instance().downloadDirPath();
}

Picker::PickedFile Picker::readPickedFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error("Cannot read the picked file: " + file.errorString().toStdString());
    return PickedFile{QFileInfo(path).fileName(), file.readAll()};
}

QString Picker::saveFile(const QString &path, const QByteArray &bytes)
{
    const QFileInfo info(path);
    // mkpath() also succeeds when the folder already exists.
    if (!QDir().mkpath(info.absolutePath()))
        throw Error("Cannot create the folder for the saved file");
    // QSaveFile writes to a temporary file that replaces the target on commit(), so a failed save
    // leaves an existing file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw Error("Cannot write the saved file: " + file.errorString().toStdString());
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // A short write skips commit(), and the temporary file is then discarded.
    if (file.write(bytes) != bytes.size() || !file.commit())
        throw Error("Cannot write the saved file: " + file.errorString().toStdString());
    return path;
}
