/*
 * Turns a shared list of connection records into list rows and their role values. setRecords
 * filters the list into pointers, matches them by id with the rows already held and reports the
 * roles that changedRoles finds different. data words the texts when a view asks for them, with
 * ages measured against the time kept from the last setRecords. detail reads the same rows, so it
 * shows a record as of that last call.
 */
#include "views/connections/tracker_info_list_model.h"

#include "views/connections/tracker_info_filter.h"
#include "views/connections/tracker_info_texts.h"

TrackerInfoListModel::TrackerInfoListModel(QObject *parent)
    : RowListModel(parent)
{
}

void TrackerInfoListModel::setRecords(const Records &records, const TrackerInfoFilter &filter,
                                      const QDateTime &now)
{
    std::vector<std::shared_ptr<const TrackerInfo>> rows;
    // Null records give an empty row set, so the sync then clears the list.
    if (records) {
        // A filter may let few records through, so room for the whole list is set aside only when
        // nothing is filtered.
        rows.reserve(filter.passesAll() ? records->size() : 0);
        for (const TrackerInfo &info : *records) {
            // Each pointer aims at one element but holds a share of the whole list, so one
            // remaining row keeps its entire answer alive.
            if (filter.passesAll() || filter(info))
                rows.emplace_back(records, &info); // shares the list, copies nothing
        }
    }
    // The ages move with the clock, so every row's age is told again (at most once a second).
    const bool ageMoved = !m_now.isValid() || m_now.secsTo(now) >= 1;
    // Stored after the comparison, which needs the old time, and before the sync, so that a data()
    // call made during it already uses the new one.
    m_now = now;
    syncByKey(
        std::move(rows), [](const auto &row) -> const QString & { return row->id; },
        [](const auto &before, const auto &after) {
            // This compares addresses: the same element of the same list cannot differ, so its
            // fields are not looked at.
            return before == after ? RoleMask(0) : changedRoles(*before, *after);
        });
    if (ageMoved)
        touchAll({AgeRole});
}

TrackerInfoListModel::RoleMask TrackerInfoListModel::changedRoles(const TrackerInfo &before,
                                                                  const TrackerInfo &after)
{
    const Metadata &b = before.metadata;
    const Metadata &a = after.metadata;
    // The mask has to name every role whose text a changed field feeds, or the view keeps the old
    // text. If only upload differs, the result is the SourceTextRole bit alone; a changed process
    // sets SourceTextRole and ProcessRole.
    RoleMask roles = 0;
    // Traffic moves on nearly every answer: it is looked at first.
    if (before.upload != after.upload || before.download != after.download || b.uid != a.uid ||
        b.process != a.process)
        roles |= roleBit(SourceTextRole);
    if (b.process != a.process)
        roles |= roleBit(ProcessRole);
    if (b.network != a.network || b.host != a.host || b.destinationIP != a.destinationIP ||
        b.destinationPort != a.destinationPort)
        roles |= roleBit(SummaryRole);
    // Only a different start time counts here; the passing of time is handled by touchAll in
    // setRecords.
    if (before.start != after.start)
        roles |= roleBit(AgeRole);
    if (before.chains != after.chains)
        roles |= roleBit(ChainsRole);
    return roles;
}

QVariant TrackerInfoListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const TrackerInfo &info = *m_rows[static_cast<std::size_t>(index.row())];
    switch (role) {
    case IdRole:
        return info.id;
    case SummaryRole:
        return info.desc();
    case AgeRole:
        return TrackerInfoTexts::age(info.start, m_now);
    case SourceTextRole:
        return TrackerInfoTexts::source(info);
    case ChainsRole:
        return info.chains;
    case ProcessRole:
        return info.metadata.process;
    case RowsRole:
        // data() is const, but QML needs a non-const model to call the request methods on, hence
        // the cast.
        return QVariant::fromValue(const_cast<TrackerInfoListModel *>(this));
    default:
        return {};
    }
}

QHash<int, QByteArray> TrackerInfoListModel::roleNames() const
{
    // The role "rows" is the model itself, unlike the key "rows" in the map from detail(), which
    // holds label and value pairs.
    return {{IdRole, "connectionId"}, {SummaryRole, "summary"},
            {AgeRole, "age"},         {SourceTextRole, "sourceText"},
            {ChainsRole, "chains"},   {ProcessRole, "process"},
            {RowsRole, "rows"}};
}

QVariantMap TrackerInfoListModel::detail(const QString &id) const
{
    for (const auto &row : m_rows) {
        if (row->id == id)
            return {{QStringLiteral("rows"), TrackerInfoTexts::detailRows(*row)},
                    {QStringLiteral("chains"), row->chains}};
    }
    return {};
}
