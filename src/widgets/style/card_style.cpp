/*
 * Resolves a card's background and border from the scheme, type, selection and pointer state. A
 * setter ignores an equal value; otherwise it stores the new one, emits inputsChanged and runs
 * recompute(), which signals only when the outcome differs. A change within the theme colours
 * leads to recompute() as well.
 */
#include "widgets/style/card_style.h"

#include "theme/card_colors.h"

CardStyle::CardStyle(QObject *parent)
    : QObject(parent)
{
}

void CardStyle::setColors(ThemeColors *colors)
{
    if (colors == m_colors)
        return;
    // Without this, the previous colours object would go on triggering recompute().
    disconnect(m_colorsConnection);
    m_colors = colors;
    if (colors)
        m_colorsConnection = connect(colors, &ThemeColors::changed, this, &CardStyle::recompute);
    emit inputsChanged();
    recompute();
}

void CardStyle::setType(Type type)
{
    if (type == m_type)
        return;
    m_type = type;
    emit inputsChanged();
    recompute();
}

void CardStyle::setSelected(bool selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    emit inputsChanged();
    recompute();
}

void CardStyle::setInteracting(bool interacting)
{
    if (interacting == m_interacting)
        return;
    m_interacting = interacting;
    emit inputsChanged();
    recompute();
}

void CardStyle::recompute()
{
    // With no colours set, the last result stays as it is and nothing is signalled.
    if (!m_colors)
        return;
    const auto result = theme::CardColors::resolve(m_colors->scheme(),
                                                   m_type == Type::Filled ? theme::CardType::filled
                                                                          : theme::CardType::plain,
                                                   m_selected, m_interacting);
    const QColor background = QColor::fromRgba(result.background);
    // No border gives a transparent colour here and a width of 0 in borderWidth().
    const QColor border =
        result.border ? QColor::fromRgba(*result.border) : QColor(Qt::transparent);
    if (background == m_background && border == m_borderColor &&
        m_hasBorder == result.border.has_value())
        return;
    m_background = background;
    m_borderColor = border;
    m_hasBorder = result.border.has_value();
    emit resultChanged();
}
