#pragma once

#include <QString>
#include <QUrl>
#include <QVariantMap>

// The QML file of each page by its name, from the page table (PageTable): the pages of the
// navigation and the pages other parts of the application ask for by name (through the app
// navigator).
namespace PageSources {
// A page whose screen is not there yet shows the empty page with its title.
QUrl source(const QString &view);
// What the page is created with: the empty page takes the name of its page label.
QVariantMap properties(const QString &view, const QString &labelName);
// The QML file of a page asked for by name; empty when the application has no such page.
QUrl requested(const QString &page);
} // namespace PageSources
