/*
 * Lists the hot-key actions with their bindings and decides whether a recorded binding may be
 * stored. The rows are fixed, one per action, with the row number equal to the action's enum
 * value. Bindings are not copied into the model: they are looked up in the source's cell on
 * demand, so a change there only needs dataChanged. A confirmed binding goes through check, and
 * only an accepted one reaches the source.
 */
#include "views/hotkeys/hot_keys_model.h"

#include "common/desktop/keyboard_key_ext.h"
#include "l10n/app_localizations.h"
#include "views/hotkeys/hot_keys_source.h"

#include <algorithm>

namespace {
constexpr int kActions = int(enumCount<HotAction>());
} // namespace

HotKeysModel::HotKeysModel(QObject *parent)
    : QAbstractListModel(parent)
{
    // The action names and the key texts are in the current language.
    connect(&AppLocalizations::instance(), &AppLocalizations::languageChanged, this, [this] {
        emit dataChanged(index(0), index(kActions - 1), {TitleRole, SubtitleRole});
    });
}

void HotKeysModel::setSource(HotKeysSource *source)
{
    if (m_source == source)
        return;
    disconnect(m_watch);
    m_source = source;
    if (source) {
        // The signal does not say which binding changed, so the subtitles of all rows are
        // refreshed.
        m_watch = connect(&source->bindings(), &StateCell::valueChanged, this, [this] {
            emit dataChanged(index(0), index(kActions - 1), {SubtitleRole});
        });
    }
    // Needed for a null source too: the subtitles then fall back to the text for no hot key.
    emit dataChanged(index(0), index(kActions - 1), {SubtitleRole});
    emit sourceChanged();
}

int HotKeysModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: rows have no children, so a valid parent has none to count.
    return parent.isValid() ? 0 : kActions;
}

QVariant HotKeysModel::data(const QModelIndex &index, int role) const
{
    // Rejects invalid and out-of-range indexes, so the row below is a valid HotAction.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const auto action = HotAction(index.row());
    switch (role) {
    case ActionRole:
        return index.row();
    case TitleRole:
    case Qt::DisplayRole:
        return AppLocalizations::instance().messageForKey(QStringLiteral("action_") +
                                                          QString::fromLatin1(enumName(action)));
    case SubtitleRole:
        return subtitle(bindingOf(action));
    default:
        return {};
    }
}

QHash<int, QByteArray> HotKeysModel::roleNames() const
{
    return {{ActionRole, "action"}, {TitleRole, "title"}, {SubtitleRole, "subtitle"}};
}

HotKeyAction HotKeysModel::bindingOf(HotAction action) const
{
    if (m_source) {
        const auto &stored = m_source->bindings().value();
        const auto found = std::ranges::find(stored, action, &HotKeyAction::action);
        if (found != stored.end())
            return *found;
    }
    // Reached without a source as well as for an action that has no entry, so callers need not
    // tell the two apart.
    return HotKeyAction{action, std::nullopt, {}};
}

QString HotKeysModel::subtitle(const HotKeyAction &binding)
{
    if (!binding.key)
        return AppLocalizations::instance().noHotKey();
    QStringList modifiers;
    for (KeyboardModifier modifier : binding.modifiers.items())
        modifiers << KeyboardKeyExt::modifierLabel(modifier);
    const QString key = KeyboardKeyExt::label(std::uint32_t(*binding.key));
    // Modifiers are joined by spaces and only the key follows a "+": labels M1 and M2 with key K
    // give "M1 M2+K".
    return modifiers.isEmpty() ? key : modifiers.join(QLatin1Char(' ')) + QLatin1Char('+') + key;
}

HotKeysModel::Check HotKeysModel::check(const HotKeyAction &binding,
                                        const std::vector<HotKeyAction> &stored)
{
    // Has to come before the search: two actions without a binding have equal empty keys and
    // modifiers, and would otherwise count as a conflict.
    if (!binding.key || binding.modifiers.empty())
        return Invalid;
    for (const HotKeyAction &other : stored) {
        if (other.action != binding.action && other.key == binding.key &&
            other.modifiers == binding.modifiers)
            return Conflict;
    }
    return Accepted;
}

HotKeysModel::Check HotKeysModel::confirm(const HotKeyAction &binding)
{
    // Without a source there is also nowhere to show a message, so the refusal is only returned.
    if (!m_source)
        return Invalid;
    const Check result = check(binding, m_source->bindings().value());
    const AppLocalizations &texts = AppLocalizations::instance();
    if (result == Invalid)
        m_source->showMessage(texts.inputCorrectHotkey());
    else if (result == Conflict)
        m_source->showMessage(texts.hotkeyConflict());
    else
        m_source->update(binding);
    return result;
}

void HotKeysModel::remove(int action)
{
    // The entry is overwritten with an empty binding, not erased; bindingOf gives the same answer
    // in both cases. The range test guards the cast, as QML passes a plain int.
    if (m_source && action >= 0 && action < kActions)
        m_source->update(HotKeyAction{HotAction(action), std::nullopt, {}});
}
