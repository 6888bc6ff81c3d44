/*
 * Combines the stored theme settings with the platform's text scale into the settings the theme is
 * built from, and passes the window's size on to AppOperations. Of the computed values only the
 * platform factor is kept: rebuilt tells listeners to ask again, and themeSettings() reads the
 * cell afresh at each call. The static functions depend on their arguments alone.
 */
#include "manager/theme_manager.h"

#include "cells/config_cells.h"
#include "manager/app_operations.h"
#include "theme/text_scale.h"

ThemeManager::ThemeManager(ConfigCells &config, AppOperations &operations,
                           PlatformTextScale platformTextScale, QObject *parent)
    : QObject(parent)
    , m_config(config)
    , m_operations(operations)
    , m_readPlatformTextScale(std::move(platformTextScale))
{
    connect(m_config.themeSetting(), &StateCell::valueChanged, this, &ThemeManager::rebuilt);
}

void ThemeManager::attach(QWindow *window)
{
    // Without this, attaching the same window twice would report each resize twice.
    if (m_window)
        disconnect(m_window, nullptr, this, nullptr);
    m_window = window;
    if (!window)
        return;
    connect(window, &QWindow::widthChanged, this, &ThemeManager::reportViewSize);
    connect(window, &QWindow::heightChanged, this, &ThemeManager::reportViewSize);
    reportViewSize();
}

double ThemeManager::platformTextScale() const
{
    if (!m_platformTextScale)
        m_platformTextScale = m_readPlatformTextScale ? m_readPlatformTextScale() : 1.0;
    return *m_platformTextScale;
}

double ThemeManager::textScaleFactor() const
{
    return textScaleFactor(m_config.themeSetting()->value().textScale, platformTextScale());
}

theme::ThemeSettings ThemeManager::themeSettings() const
{
    return themeSettingsFor(m_config.themeSetting()->value(), textScaleFactor());
}

double ThemeManager::textScaleFactor(const TextScale &scale, double platformFactor)
{
    return theme::TextScale::effectiveFactor(scale.enable, scale.scale, platformFactor);
}

theme::ThemeSettings ThemeManager::themeSettingsFor(const ThemeProps &props, double textScaleFactor)
{
    theme::ThemeSettings settings;
    settings.primaryColor = props.primaryColor
                                ? std::optional<theme::Argb>(theme::Argb(*props.primaryColor))
                                : std::nullopt;
    // The casts carry the number over unchanged, so the stored and the theme's types must number
    // their values alike.
    settings.schemeVariant = static_cast<theme::SchemeVariant>(props.schemeVariant);
    settings.themeMode = static_cast<theme::ThemeMode>(props.themeMode);
    settings.pureBlack = props.pureBlack;
    // The factor is already the one in force: the theme takes it as the user's scale.
    settings.textScaleEnabled = true;
    settings.textScale = textScaleFactor;
    return settings;
}

double ThemeManager::safeAreaTop(double top, double screenHeight)
{
    // With a screen height of 800 the limit is about 240: an inset of 200 is kept, one of 300
    // becomes 20.
    return top > screenHeight * 0.3 ? 20.0 : top;
}

void ThemeManager::reportViewSize()
{
    if (!m_window)
        return;
    m_operations.updateViewSize(ViewSize{double(m_window->width()), double(m_window->height())});
}
