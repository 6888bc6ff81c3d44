/*
 * Keeps one colour scheme, announces when it is replaced, and looks colours up by role or by role
 * name.
 */
#include "widgets/style/theme_colors.h"

ThemeColors::ThemeColors(QObject *parent)
    : QObject(parent)
{
}

void ThemeColors::setScheme(const theme::ColorScheme &scheme)
{
    if (scheme == m_scheme)
        return;
    m_scheme = scheme;
    emit changed();
}

QColor ThemeColors::color(theme::ColorRole role) const
{
    return QColor::fromRgba(m_scheme[role]);
}

QStringList ThemeColors::roleNames()
{
    QStringList names;
    for (auto name : theme::kColorRoleNames)
        names << QString::fromLatin1(name.data(), qsizetype(name.size()));
    return names;
}

QColor ThemeColors::role(const QString &name) const
{
    const qsizetype index = roleNames().indexOf(name);
    // The index is cast straight to a role, so the name table must list the names in enum order.
    return index < 0 ? QColor() : color(theme::ColorRole(index));
}
