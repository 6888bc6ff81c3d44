#pragma once

#include "widgets/inputs/palette_geometry.h"
#include "widgets/painted_item.h"

#include <QColor>
#include <QtQml/qqmlregistration.h>

// The HSV colour wheel: a ring of hues around a square of saturation and value, each with a
// round thumb. It reads `color` once when it is created; every change the user makes is
// written back to `color` (keeping its alpha) and reported with `colorEdited`. Colours set
// later by others are not read back. In QML it is `PaletteWheel`, as QtQuick has a `Palette`.
class Palette : public PaintedItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(PaletteWheel)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(qreal hue READ hue NOTIFY colorChanged)
    Q_PROPERTY(qreal saturation READ saturation NOTIFY colorChanged)
    Q_PROPERTY(qreal value READ value NOTIFY colorChanged)

public:
    explicit Palette(QQuickItem *parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    qreal hue() const { return m_drag.hsv().hue; }
    qreal saturation() const { return m_drag.hsv().saturation; }
    qreal value() const { return m_drag.hsv().value; }

    // Hue in degrees [0, 360), saturation and value of a colour; all 0 for transparent black.
    static PaletteDrag::Hsv toHsv(const QColor &color);

signals:
    void colorChanged();
    void colorEdited(const QColor &color);

protected:
    void paintItem(QPainter *painter) override;
    void componentComplete() override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseUngrabEvent() override;

private:
    PaletteGeometry geometry() const;
    void handleChange();

    QColor m_color;
    PaletteDrag m_drag{{}};
};
