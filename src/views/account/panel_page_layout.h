#pragma once

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

// The layout arithmetic of the account pages, for QML.
class PanelPageLayout : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // The account page puts its two cards side by side from 600 wide.
    Q_INVOKABLE static bool sideBySide(double width);
    Q_INVOKABLE static int nodeColumns(double width);
    Q_INVOKABLE static int statColumns(double width);
    Q_INVOKABLE static double tileWidth(double width, int columns, double gap);
    // The colour at `opacity` (0 to 1) of its own.
    Q_INVOKABLE static QColor tint(const QColor &color, double opacity);
};
