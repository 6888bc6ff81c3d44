#include "views/scripts/scripts_source.h"

#include <QJSEngine>
#include <QQmlEngine>

#include <stdexcept>

struct ScriptsSource::Standalone {
    ValueCell<ScriptProps> scripts{ScriptProps{}};
};

ScriptsSource::ScriptsSource(Services services, QObject *parent)
    : QObject(parent)
    , m_services(std::move(services))
{
    if (!m_services.scripts) {
        m_standalone = std::make_unique<Standalone>();
        m_services.scripts = &m_standalone->scripts;
    }
}

ScriptsSource::~ScriptsSource() = default;

ScriptsSource *ScriptsSource::create(QQmlEngine *engine, QJSEngine *)
{
    return qmlInstance(engine,
                       [](QQmlEngine *parent) { return new ScriptsSource(Services{}, parent); });
}

void ScriptsSource::setId(const QString &id) const
{
    if (m_services.setId)
        m_services.setId(id);
    else
        scripts().setValue(scripts().value().choosing(id));
}

void ScriptsSource::setScript(const Script &script) const
{
    if (m_services.setScript)
        m_services.setScript(script);
    else
        scripts().setValue(scripts().value().withScript(script));
}

void ScriptsSource::del(const QString &label) const
{
    if (m_services.del)
        m_services.del(label);
    else
        scripts().setValue(scripts().value().withoutLabel(label));
}

QCoro::Task<bool> ScriptsSource::syncScript(QString id) const
{
    if (!m_services.syncScript)
        throw std::runtime_error("scripts cannot be downloaded here");
    auto task = m_services.syncScript(std::move(id));
    const bool synced = co_await std::move(task);
    co_return synced;
}

QCoro::Task<QString> ScriptsSource::fetchScript(QString url) const
{
    if (!m_services.fetchScript)
        throw std::runtime_error("scripts cannot be downloaded here");
    auto task = m_services.fetchScript(std::move(url));
    co_return co_await std::move(task);
}

QCoro::Task<bool> ScriptsSource::safeRun(std::function<QCoro::Task<>()> operation) const
{
    if (!m_services.safeRun) {
        try {
            co_await operation();
            co_return true;
        } catch (...) {
            co_return false;
        }
    }
    auto task = m_services.safeRun(std::move(operation));
    co_return co_await std::move(task);
}

void ScriptsSource::notify(const QString &text) const
{
    if (m_services.notify)
        m_services.notify(text);
}
