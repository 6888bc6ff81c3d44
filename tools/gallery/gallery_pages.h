#pragma once

#include <QObject>
#include <QStringList>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

// The pages of the gallery: every pages/<Name>Page.qml of this module, named <name>.
class GalleryPages : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QStringList names READ names CONSTANT)

public:
    explicit GalleryPages(QObject *parent = nullptr);

    static QStringList names();
    // Position of the page in names(), or -1 for an unknown name.
    Q_INVOKABLE static int indexOf(const QString &name);
    // The page's file, or an empty URL for an unknown name.
    Q_INVOKABLE static QUrl url(const QString &name);
};
