#include "views/theme_settings/theme_source.h"

#include <QJSEngine>
#include <QLocale>
#include <QQmlEngine>

struct ThemeSource::Standalone {
    ValueCell<ThemeProps> theme{ThemeProps{}};
};

ThemeSource::ThemeSource(Services services, QObject *parent)
    : QObject(parent)
    , m_services(std::move(services))
{
    if (!m_services.theme) {
        m_standalone = std::make_unique<Standalone>();
        m_services.theme = &m_standalone->theme;
    }
}

ThemeSource::~ThemeSource() = default;

ThemeSource *ThemeSource::create(QQmlEngine *engine, QJSEngine *)
{
    return qmlInstance(engine,
                       [](QQmlEngine *parent) { return new ThemeSource(Services{}, parent); });
}

QCoro::Task<bool> ThemeSource::setLauncherIcon(bool useLightIcon) const
{
    if (!m_services.setLauncherIcon)
        co_return true;
    auto task = m_services.setLauncherIcon(useLightIcon);
    co_return co_await std::move(task);
}

void ThemeSource::notify(const QString &text) const
{
    if (m_services.notify)
        m_services.notify(text);
}

QString ThemeSource::languageCode() const
{
    return m_services.languageCode ? m_services.languageCode() : QString();
}
