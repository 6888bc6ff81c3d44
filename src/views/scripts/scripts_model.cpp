/*
 * Shows the scripts of a source as a list for QML and passes the user's actions back to it. The
 * model holds a copy of the source's value: reload refreshes it on each change signal, and the
 * rows, lookups and name checks read that copy. Choosing, removing and saving call the source and
 * do not touch the rows, which follow through reload. Sync and fetch run as detached coroutines
 * and report by signal.
 */
#include "views/scripts/scripts_model.h"

#include "common/async/detached_task.h"
#include "l10n/app_localizations.h"
#include "views/scripts/scripts_source.h"

#include <algorithm>

ScriptsModel::ScriptsModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

void ScriptsModel::setSource(ScriptsSource *source)
{
    if (m_source == source)
        return;
    // Without this the former source would still trigger reloads.
    disconnect(m_watch);
    m_source = source;
    if (source)
        m_watch =
            connect(&source->scripts(), &StateCell::valueChanged, this, &ScriptsModel::reload);
    reload();
    emit sourceChanged();
}

// Chooses the mildest signal that fits. The same ids in the same order only announce new data, so
// views keep their rows; ids a, b turning into b, a already mean a reset.
void ScriptsModel::reload()
{
    const ScriptProps next = m_source ? m_source->scripts().value() : ScriptProps{};
    if (next == m_props)
        return;
    const bool sameIds =
        std::ranges::equal(next.scripts, m_props.scripts, {}, &Script::id, &Script::id);
    if (sameIds) {
        m_props = next;
        // An empty list has no first or last index to announce, though its other values may have
        // changed.
        if (!m_props.scripts.empty())
            emit dataChanged(index(0), index(rowCount() - 1));
        return;
    }
    beginResetModel();
    // The copy may only be replaced between the two reset calls, so that views do not read rows
    // they have not been told about.
    m_props = next;
    endResetModel();
    emit countChanged();
}

int ScriptsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_props.scripts.size());
}

QVariant ScriptsModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const Script &script = m_props.scripts[std::size_t(index.row())];
    switch (role) {
    case IdRole:
        return script.id;
    case LabelRole:
    case Qt::DisplayRole:
        return script.label;
    case CurrentRole:
        return m_props.currentId == script.id;
    case HasUrlRole:
        return script.url.has_value() && !script.url->isEmpty();
    default:
        return {};
    }
}

QHash<int, QByteArray> ScriptsModel::roleNames() const
{
    return {{IdRole, "scriptId"},
            {LabelRole, "label"},
            {CurrentRole, "current"},
            {HasUrlRole, "hasUrl"}};
}

// The pointer leads into m_props and is valid only until the next reload replaces it.
const Script *ScriptsModel::find(const QString &id) const
{
    const auto found = std::ranges::find(m_props.scripts, id, &Script::id);
    return found == m_props.scripts.end() ? nullptr : &*found;
}

void ScriptsModel::choose(const QString &id)
{
    if (m_source)
        m_source->setId(id);
}

void ScriptsModel::remove(const QString &label)
{
    if (m_source)
        m_source->del(label);
}

void ScriptsModel::sync(const QString &id)
{
    if (!m_source)
        return;
    // The lambda captures nothing and takes its values as parameters, which the coroutine copies
    // into its own frame; captures would be gone with the lambda. The guarded pointers show after
    // a wait whether the model or the source has been destroyed.
    startDetached(
        [](QPointer<ScriptsModel> self, QPointer<ScriptsSource> source,
           QString scriptId) -> QCoro::Task<> {
            // Shared with the operation, so the result has a home for as long as either side needs
            // it.
            auto synced = std::make_shared<bool>(false);
            std::function<QCoro::Task<>()> operation = [source, scriptId,
                                                        synced]() -> QCoro::Task<> {
                *synced = co_await source->syncScript(scriptId);
            };
            auto run = source->safeRun(std::move(operation));
            const bool ok = co_await std::move(run);
            // Declining to replace the script in use is no success.
            if (!ok || !*synced || !source)
                co_return;
            source->notify(AppLocalizations::instance().success());
            if (self)
                emit self->synced(scriptId);
        }(QPointer<ScriptsModel>(this), m_source, id),
        QStringLiteral("[Script]"));
}

// An empty or unknown id opens the editor on the template with an empty scriptId, which save then
// treats as a new script.
QVariantMap ScriptsModel::editorProperties(const QString &id) const
{
    const Script *script = id.isEmpty() ? nullptr : find(id);
    return {
        {QStringLiteral("title"), script ? script->label : QString()},
        {QStringLiteral("text"), script ? script->content : kTemplate},
        {QStringLiteral("scriptId"), script ? script->id : QString()},
        {QStringLiteral("scriptUrl"), script ? script->url.value_or(QString()) : QString()},
    };
}

QString ScriptsModel::nameError(const QString &name, const QString &scriptId) const
{
    const AppLocalizations &texts = AppLocalizations::instance();
    if (name.isEmpty())
        return texts.emptyTip(texts.name());
    const Script *script = scriptId.isEmpty() ? nullptr : find(scriptId);
    // A script may keep its own label: saving "A" again as "A" passes, while renaming it to the
    // label of another script is refused.
    if ((!script || script->label != name) && m_props.hasLabel(name))
        return texts.existsTip(texts.name());
    return {};
}

ScriptsModel::SaveResult ScriptsModel::save(const QString &scriptId, const QString &title,
                                            const QString &text, const QString &url)
{
    if (title.isEmpty())
        return NeedsName;
    // Applies the rule of nameError again, as the title may arrive here without having passed the
    // dialog.
    const Script *old = scriptId.isEmpty() ? nullptr : find(scriptId);
    if ((!old || old->label != title) && m_props.hasLabel(title))
        return NameExists;
    const std::optional<QString> source = url.isEmpty() ? std::nullopt : std::optional(url);
    // An existing script keeps its id, and an unknown id leads to a new script. The values are
    // copied before setScript, because a reload it sets off would leave old dangling.
    Script next = old ? Script{old->id, title, text, source} : Script::create(title, text, source);
    if (m_source)
        m_source->setScript(next);
    return Saved;
}

void ScriptsModel::fetch(const QString &url)
{
    if (!m_source)
        return;
    startDetached(
        [](QPointer<ScriptsModel> self, QPointer<ScriptsSource> source,
           QString address) -> QCoro::Task<> {
            auto text = std::make_shared<QString>();
            auto run = source->safeRun([source, address, text]() -> QCoro::Task<> {
                *text = co_await source->fetchScript(address);
            });
            const bool ok = co_await std::move(run);
            // The address goes out with the text, so a receiver can tell which request was
            // answered. After a failure nothing is emitted.
            if (ok && self)
                emit self->fetched(address, *text);
        }(QPointer<ScriptsModel>(this), m_source, url),
        QStringLiteral("[Script]"));
}
