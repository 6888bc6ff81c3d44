/*
 * Paints a horizontal shadow as one-pixel columns, mirrored by the side the page lies on. The
 * setters ignore equal values, and otherwise notify and request a repaint that reads the new
 * state.
 */
#include "widgets/style/edge_shadow.h"

#include "widgets/style/widget_math.h"

#include <QPainter>

EdgeShadow::EdgeShadow(QQuickItem *parent)
    : PaintedItem(parent)
{
}

void EdgeShadow::setColors(const QList<QColor> &colors)
{
    if (colors == m_colors)
        return;
    m_colors = colors;
    emit colorsChanged();
    update();
}

void EdgeShadow::setPageOnLeft(bool pageOnLeft)
{
    if (pageOnLeft == m_pageOnLeft)
        return;
    m_pageOnLeft = pageOnLeft;
    emit pageOnLeftChanged();
    update();
}

void EdgeShadow::paintItem(QPainter *painter)
{
    std::vector<theme::Argb> colors;
    for (const QColor &color : m_colors)
        colors.push_back(theme::Argb(color.rgba()));
    const int w = int(width());
    const auto columns = WidgetMath::edgeShadowColumns(colors, w);
    for (int dx = 0; dx < int(columns.size()); ++dx) {
        // Column 0 touches the page: with w = 100 it lands at x = 0 when the page is on the left,
        // at x = 99 otherwise.
        const int x = m_pageOnLeft ? dx : w - 1 - dx;
        painter->fillRect(QRectF(x, 0, 1, height()), QColor::fromRgba(columns[std::size_t(dx)]));
    }
}
