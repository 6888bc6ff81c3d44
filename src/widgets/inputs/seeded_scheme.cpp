/*
 * Keeps one `ThemeColors` object filled from the theme. Setting the theme or seed and the theme's
 * own signals all lead to `regenerate`, which runs before the setters signal, so handlers read the
 * new colours.
 */
#include "widgets/inputs/seeded_scheme.h"

#include "widgets/style/theme.h"
#include "widgets/style/theme_colors.h"

SeededScheme::SeededScheme(QObject *parent)
    : QObject(parent)
    , m_colors(new ThemeColors(this))
{
}

void SeededScheme::setTheme(Theme *theme)
{
    if (theme == m_theme)
        return;
    // Otherwise the previous theme's changes would still cause a regeneration here.
    if (m_theme)
        disconnect(m_theme, nullptr, this, nullptr);
    m_theme = theme;
    if (m_theme) {
        connect(m_theme, &Theme::settingsChanged, this, &SeededScheme::regenerate);
        connect(m_theme, &Theme::platformChanged, this, &SeededScheme::regenerate);
        connect(m_theme, &Theme::schemeChanged, this, &SeededScheme::regenerate);
    }
    regenerate();
    emit themeChanged();
}

void SeededScheme::setSeed(const QColor &seed)
{
    if (seed == m_seed && seed.isValid() == m_seed.isValid())
        return;
    m_seed = seed;
    regenerate();
    emit seedChanged();
}

void SeededScheme::regenerate()
{
    // Without a theme the colours stay as they were last set.
    if (!m_theme)
        return;
    std::optional<theme::Argb> seed;
    if (m_seed.isValid())
        seed = m_seed.rgba();
    m_colors->setScheme(m_theme->schemeFor(m_theme->dark(), seed, true));
}
