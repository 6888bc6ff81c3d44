#pragma once

#include <QString>
#include <QUrl>
#include <QVariantMap>

// Where the QML file of each page of the navigation lives, by the name of its view.
namespace PageSources {
// A page whose screen is not there yet shows the empty page with its title.
QUrl source(const QString &view);
// What the page is created with: the empty page takes the name of its page label.
QVariantMap properties(const QString &view, const QString &labelName);
} // namespace PageSources
