#pragma once

#include "widgets/charts/chart_math.h"
#include "widgets/painted_item.h"

#include <QVariantAnimation>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// A ring of coloured slices, clockwise from twelve o'clock, with round ends and a clear gap
// between neighbours. `slices` are objects { value, color }; only each value's share of the
// total matters. A new list of the same length moves from the previous one on a logarithmic
// scale over `duration` ms; a list of another length shows at once.
class DonutChart : public PaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantList slices READ slices WRITE setSlices NOTIFY slicesChanged)
    Q_PROPERTY(int duration READ duration WRITE setDuration NOTIFY durationChanged)
    // Bind to the text-scaled width (Theme.ap(10)).
    Q_PROPERTY(qreal strokeWidth READ strokeWidth WRITE setStrokeWidth NOTIFY strokeWidthChanged)

public:
    using Slice = DonutChartMath::Slice;

    explicit DonutChart(QQuickItem *parent = nullptr);

    QVariantList slices() const;
    void setSlices(const QVariantList &slices);
    void setSliceList(const QList<Slice> &slices);
    int duration() const { return m_transition.duration(); }
    void setDuration(int duration);
    qreal strokeWidth() const { return m_strokeWidth; }
    void setStrokeWidth(qreal width);

    // The slices as drawn now (tests).
    QList<Slice> drawnSlices() const;

signals:
    void slicesChanged();
    void durationChanged();
    void strokeWidthChanged();

protected:
    void paintItem(QPainter *painter) override;
    void componentComplete() override;

private:
    QList<Slice> m_old;
    QList<Slice> m_current;
    qreal m_strokeWidth = DonutChartMath::kStrokeWidth;
    double m_progress = 0;
    QVariantAnimation m_transition;
    bool m_completed = false;
};
