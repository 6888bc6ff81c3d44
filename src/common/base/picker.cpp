/*
 * Reads a picked file whole into memory, or writes bytes through the shared atomic writer;
 * failures leave as exceptions.
 */
#include "common/base/picker.h"

#include "common/base/app_path.h"
#include "common/base/atomic_file.h"

#include <QFile>
#include <QFileInfo>

QString Picker::startFolder()
{
    return AppPath::instance().downloadDirPath();
}

Picker::PickedFile Picker::readPickedFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error("Cannot read the picked file: " + file.errorString().toStdString());
    // Only the last path component is kept as the name.
    return PickedFile{QFileInfo(path).fileName(), file.readAll()};
}

QString Picker::saveFile(const QString &path, const QByteArray &bytes)
{
    writeFileAtomically(path, bytes, /*ownerOnly=*/true);
    return path;
}
