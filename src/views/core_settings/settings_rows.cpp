/*
 * Serves a page's table of settings as a list model and passes the user's answers back to the
 * writers of its rows. Setting a context builds the table with makeRows and connects the cells
 * from watched; rebuild then picks the shown rows into m_shown and keeps a snapshot of each at the
 * same position in m_snapshots. An edit calls the row's writer and leaves the snapshots alone:
 * when the write changes a watched cell, refresh replaces and announces the snapshots that differ.
 * Row numbers from outside are positions in m_shown, which rowAt turns into table rows.
 */
#include "views/core_settings/settings_rows.h"

#include "cells/state_cell.h"
#include "common/async/detached_task.h"
#include "l10n/app_localizations.h"

namespace {
// A dialog's answer: a text, or nothing when it was dismissed.
std::optional<QString> answerText(const QVariant &answer)
{
    // An empty text is still an answer and goes on to the row's check; only an invalid or null
    // variant counts as dismissed.
    if (!answer.isValid() || answer.isNull())
        return std::nullopt;
    return answer.toString();
}
} // namespace

SettingsRows::SettingsRows(QObject *parent)
    : QAbstractListModel(parent)
{
    // Texts are translated while a snapshot is taken, so a new language shows up as changed
    // snapshots and needs no new table.
    connect(&AppLocalizations::instance(), &AppLocalizations::languageChanged, this,
            &SettingsRows::refresh);
}

SettingsRows::~SettingsRows() = default;

// Replaces the table as a whole, because the functions in its rows hold pointers to the cells of
// the context they were made for.
void SettingsRows::setContext(CoreSettingsSource *context)
{
    if (m_context == context)
        return;
    for (const QMetaObject::Connection &watch : m_watches)
        disconnect(watch);
    m_watches.clear();
    // Must come before makeRows, which reaches the cells through context().
    m_context = context;
    beginResetModel();
    m_rows.clear();
    if (context) {
        m_rows = makeRows();
        for (StateCell *cell : watched(*context))
            m_watches.push_back(
                connect(cell, &StateCell::valueChanged, this, &SettingsRows::refresh));
    }
    m_shown.clear();
    m_snapshots.clear();
    rebuild();
    endResetModel();
    emit contextChanged();
}

void SettingsRows::setOnly(const QStringList &only)
{
    // Views get a reset here, not single changes, since both the number and the order of the rows
    // may differ. The table itself stays; the revision does not move.
    if (m_only == only)
        return;
    beginResetModel();
    m_only = only;
    rebuild();
    endResetModel();
    emit onlyChanged();
}

void SettingsRows::rebuild()
{
    m_shown.clear();
    if (m_only.isEmpty()) {
        for (int i = 0; i < static_cast<int>(m_rows.size()); ++i) {
            if (!m_rows[i].onlyWhenNamed)
                m_shown.push_back(i);
        }
    } else {
        // The outer loop runs over the names, so their order decides the order shown, not that of
        // the table. An id without a row is skipped, and an id named twice shows its row twice.
        for (const QString &id : m_only) {
            for (int i = 0; i < static_cast<int>(m_rows.size()); ++i) {
                if (m_rows[i].id == id)
                    m_shown.push_back(i);
            }
        }
    }
    m_snapshots.clear();
    // Snapshots follow m_shown position by position; refresh and data index both with the same
    // number.
    for (int index : m_shown)
        m_snapshots.push_back(snapshot(m_rows[index]));
}

void SettingsRows::refresh()
{
    // The rows read through the context's cells, which end with it.
    if (!m_context)
        return;
    bool moved = false;
    for (int i = 0; i < static_cast<int>(m_shown.size()); ++i) {
        QVariantMap next = snapshot(m_rows[m_shown[i]]);
        if (next == m_snapshots[i])
            continue;
        // Stored before the signal, so that a view reading data() in response gets the new values.
        m_snapshots[i] = std::move(next);
        moved = true;
        emit dataChanged(index(i), index(i));
    }
    // One step for the whole pass, however many rows moved: three changed rows send three
    // dataChanged signals but raise the revision by 1.
    if (moved) {
        ++m_revision;
        emit revisionChanged();
    }
}

QString SettingsRows::text(const QString &key)
{
    return AppLocalizations::instance().messageForKey(key);
}

// Reads a row's functions once and gathers the results in a map, which refresh can compare as one
// value. A function that is not set gives an empty entry, except that a row without `shown` counts
// as shown.
QVariantMap SettingsRows::snapshot(const Row &row) const
{
    QVariantMap values;
    values.insert(QStringLiteral("title"), row.fixedTitle ? row.title : text(row.title));
    values.insert(QStringLiteral("section"), row.section.isEmpty() ? QString() : text(row.section));
    QString subtitle;
    if (row.subtitle)
        subtitle = row.subtitle();
    else if (!row.subtitleKey.isEmpty())
        subtitle = text(row.subtitleKey);
    values.insert(QStringLiteral("subtitle"), subtitle);
    const QVariant value = row.value ? row.value() : QVariant();
    values.insert(QStringLiteral("checked"), row.kind == Switch && value.toBool());
    values.insert(QStringLiteral("valueText"),
                  row.kind == Text || row.kind == Integer ? value.toString() : QString());
    // No role hands this out. It is kept for the comparison, so that a change inside a list or map
    // row, which has no valueText, still moves the revision.
    values.insert(QStringLiteral("value"), value);
    values.insert(QStringLiteral("options"), row.options ? row.options() : QVariantList());
    values.insert(QStringLiteral("optionTexts"),
                  row.optionTexts ? row.optionTexts() : QVariantList());
    values.insert(QStringLiteral("current"), row.current ? row.current() : QVariant());
    values.insert(QStringLiteral("shown"), row.shown ? row.shown() : true);
    return values;
}

int SettingsRows::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_shown.size());
}

QVariant SettingsRows::data(const QModelIndex &index, int role) const
{
    const Row *row = rowAt(index.row());
    if (!row || index.column() != 0)
        return {};
    // The values come from the last snapshot, not from the cells, so a view sees a change only
    // once it has been announced.
    const QVariantMap &values = m_snapshots[index.row()];
    switch (role) {
    case IdRole:
        return row->id;
    case KindRole:
        return row->kind;
    case SectionRole:
        return values.value(QStringLiteral("section"));
    case Qt::DisplayRole:
    case TitleRole:
        return values.value(QStringLiteral("title"));
    case SubtitleRole:
        return values.value(QStringLiteral("subtitle"));
    case CheckedRole:
        return values.value(QStringLiteral("checked"));
    case ValueTextRole:
        return values.value(QStringLiteral("valueText"));
    case OptionsRole:
        return values.value(QStringLiteral("options"));
    case OptionTextsRole:
        return values.value(QStringLiteral("optionTexts"));
    case CurrentRole:
        return values.value(QStringLiteral("current"));
    case ShownRole:
        return values.value(QStringLiteral("shown"));
    case ResettableRole:
        // A row offers a reset exactly when it has a default to go back to.
        return static_cast<bool>(row->listDefault);
    case CustomDialogRole:
        return row->customDialog;
    default:
        return {};
    }
}

QHash<int, QByteArray> SettingsRows::roleNames() const
{
    return {
        {IdRole, "rowId"},
        {KindRole, "kind"},
        {SectionRole, "section"},
        {TitleRole, "title"},
        {SubtitleRole, "subtitle"},
        {CheckedRole, "checked"},
        {ValueTextRole, "valueText"},
        {OptionsRole, "options"},
        {OptionTextsRole, "optionTexts"},
        {CurrentRole, "current"},
        {ShownRole, "shown"},
        {ResettableRole, "resettable"},
        {CustomDialogRole, "customDialog"},
    };
}

QStringList SettingsRows::rowIds() const
{
    QStringList ids;
    for (int index : m_shown)
        ids << m_rows[index].id;
    return ids;
}

int SettingsRows::indexOf(const QString &id) const
{
    for (int i = 0; i < static_cast<int>(m_shown.size()); ++i) {
        if (m_rows[m_shown[i]].id == id)
            return i;
    }
    return -1;
}

const SettingsRows::Row *SettingsRows::rowAt(int row) const
{
    // With the context gone the row's functions would read cells that ended with it. Returning
    // nothing here turns the edit methods below into no-ops, as it does for the -1 of indexOf.
    if (!m_context || row < 0 || row >= static_cast<int>(m_shown.size()))
        return nullptr;
    return &m_rows[m_shown[row]];
}

void SettingsRows::setChecked(int row, bool checked)
{
    const Row *r = rowAt(row);
    if (r && r->kind == Switch && r->write)
        r->write(checked);
}

QString SettingsRows::validate(int row, const QString &text) const
{
    const Row *r = rowAt(row);
    return r && r->check ? r->check(text) : QString();
}

void SettingsRows::submitText(int row, const QVariant &text)
{
    const Row *r = rowAt(row);
    const std::optional<QString> given = answerText(text);
    if (!r || !given || !r->write || (r->kind != Text && r->kind != Integer))
        return;
    // Checked again here, whatever the dialog did before. An integer row given "12a" gets an error
    // text back, so nothing is written.
    if (r->check && !r->check(*given).isEmpty())
        return;
    // Integer rows receive the text as well; turning it into a number is left to their writer.
    r->write(*given);
}

bool SettingsRows::pick(int row, const QVariant &option)
{
    const Row *r = rowAt(row);
    if (!r || r->kind != Options || !option.isValid() || option.isNull())
        return false;
    // The custom option is a marker, not a setting, so it is reported to the caller without being
    // written. Rows without one skip the comparison, or an option with an empty text would match.
    if (!r->customOption.isEmpty() && option.toString() == r->customOption)
        return true;
    if (r->write)
        r->write(option);
    return false;
}

QStringList SettingsRows::items(int row) const
{
    const Row *r = rowAt(row);
    return r && r->kind == List && r->value ? r->value().toStringList() : QStringList();
}

void SettingsRows::setItems(int row, const QStringList &items)
{
    const Row *r = rowAt(row);
    if (r && r->kind == List && r->write)
        r->write(items);
}

QVariantList SettingsRows::entries(int row) const
{
    const Row *r = rowAt(row);
    return r && r->kind == Map && r->value ? r->value().toList() : QVariantList();
}

void SettingsRows::setEntries(int row, const QVariantList &entries)
{
    const Row *r = rowAt(row);
    if (r && r->kind == Map && r->write)
        r->write(entries);
}

void SettingsRows::resetItems(int row)
{
    const Row *r = rowAt(row);
    if (!r || !r->listDefault || !r->write)
        return;
    // The row is remembered by id: while the question is open the table may be rebuilt, which
    // would leave the pointer dangling and the row number pointing elsewhere.
    const QString id = r->id;
    QPointer<SettingsRows> self(this);
    // Both values are passed as parameters, which live in the coroutine's frame; captures would
    // end with the temporary lambda at the first suspension.
    startDetached(
        [](QPointer<SettingsRows> self, QString id) -> QCoro::Task<> {
            if (!self || !self->m_context)
                co_return;
            const bool confirmed = co_await self->m_context->confirmReset();
            // The model may have been destroyed during the wait, so the guarded pointer is tested
            // again before use.
            if (!confirmed || !self)
                co_return;
            const Row *r = self->rowAt(self->indexOf(id));
            if (r && r->listDefault && r->write)
                r->write(r->listDefault());
        }(self, id),
        QStringLiteral("[Settings]"));
}

QVariant SettingsRows::customSeed(int row) const
{
    const Row *r = rowAt(row);
    return r && r->customSeed ? r->customSeed() : QVariantMap();
}

QString SettingsRows::validateCustom(int row, const QString &text) const
{
    const Row *r = rowAt(row);
    return r && r->customCheck ? r->customCheck(text) : QString();
}

void SettingsRows::submitCustom(int row, const QVariant &answer)
{
    const Row *r = rowAt(row);
    if (!r || !r->writeCustom || !answer.isValid() || answer.isNull())
        return;
    // Only a text answer can be put to customCheck. Another kind, such as the map of a ports
    // dialog, goes straight to writeCustom, which takes it apart.
    if (r->customCheck && answer.typeId() == QMetaType::QString &&
        !r->customCheck(answer.toString()).isEmpty())
        return;
    r->writeCustom(answer);
}

RowValidator::RowValidator(QObject *parent)
    : InputValidator(parent)
{
}

// An empty result means no error; that is also the answer without a model or with a row number
// outside the shown rows, such as the initial -1.
QString RowValidator::validate(const QString &text) const
{
    if (!m_rows)
        return {};
    return m_custom ? m_rows->validateCustom(m_row, text) : m_rows->validate(m_row, text);
}
