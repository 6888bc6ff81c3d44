#pragma once

#include "widgets/painted_item.h"

#include <QColor>
#include <QList>
#include <QtQml/qqmlregistration.h>

// The faint shadow beside the leading edge of a page sliding in over another. Placed next to
// the page's edge and as wide as the page, it paints one-pixel columns from the first colour
// at the page edge to the last colour at the far side.
class EdgeShadow : public PaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QList<QColor> colors READ colors WRITE setColors NOTIFY colorsChanged)
    // The page lies to the shadow's left (right-to-left layouts) instead of to its right.
    Q_PROPERTY(bool pageOnLeft READ pageOnLeft WRITE setPageOnLeft NOTIFY pageOnLeftChanged)

public:
    explicit EdgeShadow(QQuickItem *parent = nullptr);

    QList<QColor> colors() const { return m_colors; }
    void setColors(const QList<QColor> &colors);
    bool pageOnLeft() const { return m_pageOnLeft; }
    void setPageOnLeft(bool pageOnLeft);

signals:
    void colorsChanged();
    void pageOnLeftChanged();

protected:
    void paintItem(QPainter *painter) override;

private:
    QList<QColor> m_colors;
    bool m_pageOnLeft = false;
};
