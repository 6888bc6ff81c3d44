#include "controller/script_operations.h"

#include "l10n/app_localizations.h"
#include "providers/config_cells.h"
#include "state.h"

#include <QPointer>

#include <algorithm>
#include <stdexcept>

ScriptOperations::ScriptOperations(GlobalState &state, ConfigCells &config, Download download,
                                   QObject *parent)
    : QObject(parent)
    , m_state(state)
    , m_config(config)
    , m_download(std::move(download))
{
}

void ScriptOperations::setScript(const Script &script)
{
    ScriptProps next = m_config.scriptState()->value();
    const auto found = std::ranges::find(next.scripts, script.id, &Script::id);
    if (found != next.scripts.end())
        *found = script;
    else
        next.scripts.push_back(script);
    m_config.scriptState()->setValue(next);
}

void ScriptOperations::del(const QString &label)
{
    ScriptProps next = m_config.scriptState()->value();
    const auto found = std::ranges::find(next.scripts, label, &Script::label);
    if (found == next.scripts.end()) {
        m_config.scriptState()->setValue(next);
        return;
    }
    if (next.currentId == found->id)
        next.currentId.reset();
    next.scripts.erase(found);
    m_config.scriptState()->setValue(next);
}

bool ScriptOperations::isExits(const QString &label) const
{
    const auto &scripts = m_config.scriptState()->value().scripts;
    return std::ranges::find(scripts, label, &Script::label) != scripts.end();
}

void ScriptOperations::setId(const QString &id)
{
    ScriptProps next = m_config.scriptState()->value();
    if (next.currentId == id)
        next.currentId.reset();
    else
        next.currentId = id;
    m_config.scriptState()->setValue(next);
}

QCoro::Task<> ScriptOperations::syncScript(QString id)
{
    QPointer<ScriptOperations> self(this);
    const auto &scripts = m_config.scriptState()->value().scripts;
    const auto found = std::ranges::find(scripts, id, &Script::id);
    if (found == scripts.end())
        throw std::runtime_error("no script has this id");
    const Script script = *found;
    if (!script.url || script.url->isEmpty())
        co_return;
    if (!m_download)
        throw std::runtime_error("scripts cannot be downloaded here");
    const QString content = co_await m_download(*script.url);
    if (!self || content == script.content)
        co_return;
    if (m_config.scriptState()->value().currentId == id) {
        const AppLocalizations &texts = AppLocalizations::instance();
        const std::optional<bool> agreed =
            co_await m_state.showMessage(texts.scriptSyncChanged(script.label));
        if (!self || !agreed.value_or(false))
            co_return;
    }
    Script updated = script;
    updated.content = content;
    setScript(updated);
}
