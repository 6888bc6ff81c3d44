/*
 * Edits the script list by reading the script state's value, deriving a changed one from it and
 * setting that back, so setScript, del and setId keep no copy of their own. Syncing ends on the
 * same path: syncScript finds the script, gets its text through fetchScript, asks the user if the
 * script is the chosen one, and then calls setScript. A failed lookup or fetch reaches the caller
 * as an exception before anything is stored.
 */
#include "controller/script_operations.h"

#include "cells/config_cells.h"
#include "l10n/app_localizations.h"
#include "state/state.h"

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
    m_config.scriptState()->setValue(m_config.scriptState()->value().withScript(script));
}

void ScriptOperations::del(const QString &label)
{
    m_config.scriptState()->setValue(m_config.scriptState()->value().withoutLabel(label));
}

bool ScriptOperations::isExits(const QString &label) const
{
    return m_config.scriptState()->value().hasLabel(label);
}

void ScriptOperations::setId(const QString &id)
{
    m_config.scriptState()->setValue(m_config.scriptState()->value().choosing(id));
}

// Both refusals come before the download starts, and as this is a coroutine they reach the caller
// where it awaits the task.
QCoro::Task<QString> ScriptOperations::fetchScript(QString url) const
{
    if (!Script::isDownloadUrl(url))
        throw std::runtime_error("scripts are downloaded only over https");
    if (!m_download)
        throw std::runtime_error("scripts cannot be downloaded here");
    const QByteArray body = co_await m_download(url);
    std::optional<QString> text = Script::decodeText(body);
    if (!text)
        throw std::runtime_error("the script is not UTF-8 text");
    co_return *std::move(text);
}

QCoro::Task<bool> ScriptOperations::syncScript(QString id)
{
    // Turns null if this object is destroyed during an await, so it is tested after each one
    // before members are touched again.
    QPointer<ScriptOperations> self(this);
    const auto &scripts = m_config.scriptState()->value().scripts;
    const auto found = std::ranges::find(scripts, id, &Script::id);
    if (found == scripts.end())
        throw std::runtime_error("no script has this id");
    // A copy: the list may change while the fetch is awaited.
    const Script script = *found; // NOLINT(performance-unnecessary-copy-initialization)
    if (!script.url || script.url->isEmpty())
        co_return true;
    const QString content = co_await fetchScript(*script.url);
    if (!self)
        co_return false;
    if (content == script.content)
        co_return true;
    // Read again after the download, so a script chosen in the meantime also needs consent; no
    // answer counts as a refusal.
    if (m_config.scriptState()->value().currentId == id) {
        const AppLocalizations &texts = AppLocalizations::instance();
        const std::optional<bool> agreed =
            co_await m_state.showMessage(texts.scriptSyncChanged(script.label), {}, texts.sync());
        if (!self || !agreed.value_or(false))
            co_return false;
    }
    Script updated = script;
    updated.content = content;
    setScript(updated);
    co_return true;
}
