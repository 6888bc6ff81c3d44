/*
 * Gives QML the layout arithmetic by forwarding to PanelPageFormats, and computes translucent
 * tints itself.
 */
#include "views/account/panel_page_layout.h"

#include "views/account/panel_page_formats.h"

#include <algorithm>

bool PanelPageLayout::sideBySide(double width)
{
    return PanelPageFormats::sideBySide(width);
}

int PanelPageLayout::nodeColumns(double width)
{
    return PanelPageFormats::nodeColumns(width);
}

int PanelPageLayout::statColumns(double width)
{
    return PanelPageFormats::statColumns(width);
}

double PanelPageLayout::tileWidth(double width, int columns, double gap)
{
    return PanelPageFormats::tileWidth(width, columns, gap);
}

QColor PanelPageLayout::tint(const QColor &color, double opacity)
{
    QColor result(color);
    // Clamped first, then scaled by the colour's own alpha: opacity 0.5 on alpha 0.5 gives 0.25,
    // and 1.7 counts as 1.
    result.setAlphaF(static_cast<float>(std::clamp(opacity, 0.0, 1.0) * color.alphaF()));
    return result;
}
