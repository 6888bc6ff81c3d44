/*
 * Forwards the theme page's needs to the screen context and the localizations, keeping no copy of
 * any setting. A change made through theme() therefore lands directly in the configuration's own
 * cell.
 */
#include "views/theme_settings/theme_source.h"

#include "cells/config_cells.h"
#include "l10n/app_localizations.h"
#include "screen_context/desktop_actions.h"
#include "screen_context/screen_context.h"
#include "state/state.h"

#include <QJSEngine>
#include <QQmlEngine>

ThemeSource::ThemeSource(ScreenContext &context, QObject *parent)
    : QObject(parent)
    , m_context(context)
{
}

ThemeSource::~ThemeSource() = default;

ThemeSource *ThemeSource::create(QQmlEngine *engine, QJSEngine *)
{
    return qmlInstance(
        engine, [](QQmlEngine *parent) { return ScreenContext::newSource<ThemeSource>(parent); });
}

ValueCell<ThemeProps> &ThemeSource::theme() const
{
    return *m_context.config().themeSetting();
}

QCoro::Task<bool> ThemeSource::setLauncherIcon(bool useLightIcon) const
{
    // Hands on the desktop's task without awaiting it, so the result and any exception reach
    // whoever awaits it.
    return m_context.desktop().setLauncherIcon(useLightIcon);
}

void ThemeSource::notify(const QString &text) const
{
    m_context.state().showNotifier(text);
}

QString ThemeSource::languageCode()
{
    return AppLocalizations::instance().localeName();
}
