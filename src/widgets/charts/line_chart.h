#pragma once

#include "widgets/painted_item.h"

#include <QColor>
#include <QList>
#include <QPointF>
#include <QVariantAnimation>
#include <QtQml/qqmlregistration.h>

class QPainter;

// A series drawn as a smooth line with a fading area below it, scaled to fill the item: only
// the shape of the series shows, not its values. No axes, labels or touch handling. With a
// `duration` above 0 a new series grows out of the previous one over that many milliseconds.
// A chart that sits in the bottom of a rounded surface rounds its own bottom corners by
// `bottomCornerRadius`, so the surface need not mask it.
class LineChart : public PaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QList<QPointF> points READ points WRITE setPoints NOTIFY pointsChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(int duration READ duration WRITE setDuration NOTIFY durationChanged)
    Q_PROPERTY(qreal bottomCornerRadius READ bottomCornerRadius WRITE setBottomCornerRadius NOTIFY
                   bottomCornerRadiusChanged)

public:
    explicit LineChart(QQuickItem *parent = nullptr);

    QList<QPointF> points() const { return m_points; }
    void setPoints(const QList<QPointF> &points);
    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    int duration() const { return m_transition.duration(); }
    void setDuration(int duration);
    qreal bottomCornerRadius() const { return m_bottomCornerRadius; }
    void setBottomCornerRadius(qreal radius);

    // Draws `scaled` points (see LineChartMath::renderPoints) in a box of `size` whose bottom
    // corners are rounded by `bottomCornerRadius`; nothing for no points or an empty box.
    static void draw(QPainter &painter, QSizeF size, const QList<QPointF> &scaled,
                     const QColor &color, qreal bottomCornerRadius = 0);

signals:
    void pointsChanged();
    void colorChanged();
    void durationChanged();
    void bottomCornerRadiusChanged();

protected:
    void paintItem(QPainter *painter) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    QList<QPointF> m_points;
    QList<QPointF> m_earlier;
    QColor m_color;
    qreal m_bottomCornerRadius = 0;
    QVariantAnimation m_transition;
};
