#pragma once

#include <QObject>
#include <QRectF>
#include <QtQml/qqmlregistration.h>

// The geometry of the running-test animations made of marks (dots or bars animated one after
// the other) inside a square of side `side`: where each mark stands and how round it is.
class DelayMarks : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    // How the marks stand: a row of dots, a ring of dots, a row of bars, four dots in a square.
    enum class Layout { Row, Ring, Bars, Square };
    Q_ENUM(Layout)
    // How a mark moves: grows and shrinks, fades, bounces, stretches.
    enum class Motion { Grow, Fade, Bounce, Stretch };
    Q_ENUM(Motion)

    using QObject::QObject;

    // The rectangle of mark `index` of `count` (count at least 1).
    Q_INVOKABLE static QRectF markRect(DelayMarks::Layout layout, int index, int count,
                                       double side);
    // The corner radius of a mark of that layout and width: bars are nearly square-cornered,
    // dots round.
    Q_INVOKABLE static double markRadius(DelayMarks::Layout layout, double width);
};
