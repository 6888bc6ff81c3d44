#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

// Where the QML file of each view opened by name lives: the pages of the navigation, the pages
// other parts of the application ask for by name (through the app navigator), and the sheets
// and dialogs a screen opens from another module. The one place that knows which module holds
// such a view; QML reaches it through Navigator.pageUrl().
namespace PageTable {
// The QML file of the view named `name`; empty when there is no such view.
QUrl url(const QString &name);
// Every name the table holds.
QStringList names();
} // namespace PageTable
