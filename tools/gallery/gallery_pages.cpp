/*
 * Finds the pages by listing the module's resource directory, so a new page file needs no entry
 * here. The sorted order of names() is what indexOf() counts in.
 */
#include "gallery_pages.h"

#include <QDir>

namespace {
const QString kPagesDir = QStringLiteral(":/qt/qml/Tavrix/Gallery/pages");
const QString kSuffix = QStringLiteral("Page.qml");
} // namespace

GalleryPages::GalleryPages(QObject *parent)
    : QObject(parent)
{
}

QStringList GalleryPages::names()
{
    QStringList names;
    const auto files =
        QDir(kPagesDir).entryList({QStringLiteral("*") + kSuffix}, QDir::Files, QDir::Name);
    for (const QString &file : files)
        names << file.left(file.size() - kSuffix.size()).toLower();
    return names;
}

QUrl GalleryPages::url(const QString &name)
{
    const auto files = QDir(kPagesDir).entryList({QStringLiteral("*") + kSuffix}, QDir::Files);
    for (const QString &file : files) {
        // names() gives lower case, so "Foo" from FooPage.qml must match "foo". The URL uses the
        // file's own spelling, because resource paths are case-sensitive.
        if (file.left(file.size() - kSuffix.size()).compare(name, Qt::CaseInsensitive) == 0)
            return QUrl(QStringLiteral("qrc") + kPagesDir + QLatin1Char('/') + file);
    }
    return {};
}

int GalleryPages::indexOf(const QString &name)
{
    return static_cast<int>(names().indexOf(name));
}
