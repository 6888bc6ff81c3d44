/*
 * Exposes one colour scheme to QML as read-only properties, backed by a single stored scheme. C++
 * code passes a whole scheme to setScheme, which replaces the stored one and emits one signal for
 * all the colour properties. The getters are generated from a role list and go through color(),
 * while role() reaches the same colours by a name known only at run time. QML cannot create an
 * object of this type; it receives one from C++.
 */
#pragma once

#include "theme/color_scheme.h"

#include <QColor>
#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

// A colour scheme as QML sees it: one colour property per role, all changing together.
class ThemeColors : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Colour schemes come from Theme")
    Q_PROPERTY(QColor primary READ primary NOTIFY changed)
    Q_PROPERTY(QColor onPrimary READ onPrimary NOTIFY changed)
    Q_PROPERTY(QColor primaryContainer READ primaryContainer NOTIFY changed)
    Q_PROPERTY(QColor onPrimaryContainer READ onPrimaryContainer NOTIFY changed)
    Q_PROPERTY(QColor inversePrimary READ inversePrimary NOTIFY changed)
    Q_PROPERTY(QColor secondary READ secondary NOTIFY changed)
    Q_PROPERTY(QColor onSecondary READ onSecondary NOTIFY changed)
    Q_PROPERTY(QColor secondaryContainer READ secondaryContainer NOTIFY changed)
    Q_PROPERTY(QColor onSecondaryContainer READ onSecondaryContainer NOTIFY changed)
    Q_PROPERTY(QColor tertiary READ tertiary NOTIFY changed)
    Q_PROPERTY(QColor onTertiary READ onTertiary NOTIFY changed)
    Q_PROPERTY(QColor tertiaryContainer READ tertiaryContainer NOTIFY changed)
    Q_PROPERTY(QColor onTertiaryContainer READ onTertiaryContainer NOTIFY changed)
    Q_PROPERTY(QColor error READ error NOTIFY changed)
    Q_PROPERTY(QColor onError READ onError NOTIFY changed)
    Q_PROPERTY(QColor errorContainer READ errorContainer NOTIFY changed)
    Q_PROPERTY(QColor onErrorContainer READ onErrorContainer NOTIFY changed)
    Q_PROPERTY(QColor background READ background NOTIFY changed)
    Q_PROPERTY(QColor onBackground READ onBackground NOTIFY changed)
    Q_PROPERTY(QColor surface READ surface NOTIFY changed)
    Q_PROPERTY(QColor onSurface READ onSurface NOTIFY changed)
    Q_PROPERTY(QColor surfaceVariant READ surfaceVariant NOTIFY changed)
    Q_PROPERTY(QColor onSurfaceVariant READ onSurfaceVariant NOTIFY changed)
    Q_PROPERTY(QColor surfaceDim READ surfaceDim NOTIFY changed)
    Q_PROPERTY(QColor surfaceBright READ surfaceBright NOTIFY changed)
    Q_PROPERTY(QColor surfaceContainerLowest READ surfaceContainerLowest NOTIFY changed)
    Q_PROPERTY(QColor surfaceContainerLow READ surfaceContainerLow NOTIFY changed)
    Q_PROPERTY(QColor surfaceContainer READ surfaceContainer NOTIFY changed)
    Q_PROPERTY(QColor surfaceContainerHigh READ surfaceContainerHigh NOTIFY changed)
    Q_PROPERTY(QColor surfaceContainerHighest READ surfaceContainerHighest NOTIFY changed)
    Q_PROPERTY(QColor inverseSurface READ inverseSurface NOTIFY changed)
    Q_PROPERTY(QColor inverseOnSurface READ inverseOnSurface NOTIFY changed)
    Q_PROPERTY(QColor outline READ outline NOTIFY changed)
    Q_PROPERTY(QColor outlineVariant READ outlineVariant NOTIFY changed)
    Q_PROPERTY(QColor shadow READ shadow NOTIFY changed)
    Q_PROPERTY(QColor scrim READ scrim NOTIFY changed)
    Q_PROPERTY(QColor surfaceTint READ surfaceTint NOTIFY changed)
    Q_PROPERTY(bool dark READ dark NOTIFY changed)
    Q_PROPERTY(QStringList roleNames READ roleNames CONSTANT)

public:
    explicit ThemeColors(QObject *parent = nullptr);

    // A reference to the stored scheme itself, so a later setScheme shows through it; copy it to
    // keep the old colours for comparison.
    const theme::ColorScheme &scheme() const { return m_scheme; }
    // An equal scheme is ignored, so bindings are not evaluated again for nothing. Otherwise the
    // new scheme is stored before the signal, and handlers read the new colours.
    void setScheme(const theme::ColorScheme &scheme);

    QColor color(theme::ColorRole role) const;
    bool dark() const { return m_scheme.isDark; }
    // Built afresh on each call, and role() calls it for every lookup.
    static QStringList roleNames();
    // The colour of a role by its name; invalid for an unknown name.
    Q_INVOKABLE QColor role(const QString &name) const;

// The argument serves both as the method's name and as the ColorRole enumerator, so each getter's
// name matches its role. A new role also needs its own Q_PROPERTY line to become a QML property.
#define THEME_COLOR_GETTER(name)                                                                   \
    QColor name() const                                                                            \
    {                                                                                              \
        return color(theme::ColorRole::name);                                                      \
    }
    THEME_COLOR_ROLES(THEME_COLOR_GETTER)
#undef THEME_COLOR_GETTER

signals:
    // Shared by all the notifying properties: a change in one role makes bindings to the others
    // evaluate again too.
    void changed();

private:
    theme::ColorScheme m_scheme;
};
