#pragma once

#include "models/theme_props.h"
#include "theme/theme_settings.h"

#include <QObject>
#include <QPointer>
#include <QWindow>

#include <functional>
#include <optional>

class AppOperations;
class ConfigCells;

// Follows the theme settings: the text scale of the whole interface (the user's scale when
// scaling is on, else the platform's, limited to 0.8-1.4), the settings the theme is built
// from, announced anew on every change so the theme's derived helpers start from empty caches,
// and the window's content size, reported to the controller as the view size.
class ThemeManager : public QObject {
    Q_OBJECT
public:
    // The platform's text scale factor; none: 1.
    using PlatformTextScale = std::function<double()>;

    // The platform's text scale factor is read at its first use and kept.
    ThemeManager(ConfigCells &config, AppOperations &operations,
                 PlatformTextScale platformTextScale, QObject *parent = nullptr);

    // Reports this window's size now and whenever it changes.
    void attach(QWindow *window);

    double textScaleFactor() const;
    theme::ThemeSettings themeSettings() const;

    static double textScaleFactor(const TextScale &scale, double platformFactor);
    static theme::ThemeSettings themeSettingsFor(const ThemeProps &props, double textScaleFactor);
    // A top inset that takes more than 30 % of the screen's height is taken as 20.
    static double safeAreaTop(double top, double screenHeight);

signals:
    // The theme settings changed: the theme is built again from themeSettings().
    void rebuilt();

private:
    double platformTextScale() const;
    void reportViewSize();

    ConfigCells &m_config;
    AppOperations &m_operations;
    PlatformTextScale m_readPlatformTextScale;
    mutable std::optional<double> m_platformTextScale;
    QPointer<QWindow> m_window;
};
