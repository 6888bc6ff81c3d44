#pragma once

#include <QObject>
#include <QRectF>
#include <QtQml/qqmlregistration.h>

// The geometry of the running-test animations made of pieces (dots or bars animated one after
// the other) inside a square of side `side`: where each piece stands and how round it is.
class DelayPieces : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    // How the pieces stand: a row of dots, a ring of dots, a row of bars, four dots in a square.
    enum class Layout { Row, Ring, Bars, Square };
    Q_ENUM(Layout)
    // How a piece moves: grows and shrinks, fades, bounces, stretches.
    enum class Motion { Grow, Fade, Bounce, Stretch };
    Q_ENUM(Motion)

    using QObject::QObject;

    // The rectangle of piece `index` of `count` (count at least 1).
    Q_INVOKABLE static QRectF pieceRect(DelayPieces::Layout layout, int index, int count,
                                        double side);
    // The corner radius of a piece of that layout and width: bars are nearly square-cornered,
    // dots round.
    Q_INVOKABLE static double pieceRadius(DelayPieces::Layout layout, double width);
};
