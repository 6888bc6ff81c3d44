#pragma once

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class Theme;
class ThemeColors;
Q_MOC_INCLUDE("widgets/style/theme.h")
Q_MOC_INCLUDE("widgets/style/theme_colors.h")

// The colour scheme a theme generates from a seed colour (the default seed when none is
// set) with its configured variant, at its current brightness; generated again whenever the
// theme's settings or brightness change.
class SeededScheme : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Theme *theme READ theme WRITE setTheme NOTIFY themeChanged)
    Q_PROPERTY(QColor seed READ seed WRITE setSeed NOTIFY seedChanged)
    Q_PROPERTY(ThemeColors *colors READ colors CONSTANT)

public:
    explicit SeededScheme(QObject *parent = nullptr);

    Theme *theme() const { return m_theme; }
    void setTheme(Theme *theme);
    QColor seed() const { return m_seed; }
    void setSeed(const QColor &seed);
    ThemeColors *colors() const { return m_colors; }

signals:
    void themeChanged();
    void seedChanged();

private:
    void regenerate();

    QPointer<Theme> m_theme;
    QColor m_seed;
    ThemeColors *m_colors;
};
