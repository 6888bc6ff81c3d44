#pragma once

#include <QByteArray>
#include <QString>

#include <stdexcept>

// The file side of the open and save dialogs. The dialogs themselves are the pages' own
// (QML FileDialog starting in startFolder()); once the user has chosen a path, these read or
// write it. Failures throw (Picker::Error, std::runtime_error for writing); a cancelled
// dialog never gets here.
class Picker {
public:
    struct PickedFile {
        QString name;
        QByteArray content;
    };

    class Error : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    // The folder the dialogs open in: the user's downloads directory.
    static QString startFolder();

    // Name and content of the picked file.
    static PickedFile readPickedFile(const QString &path);

    // Writes the bytes at the chosen path (parent folders created, earlier content replaced,
    // owner-only permissions) and returns the path.
    static QString saveFile(const QString &path, const QByteArray &bytes);
};
