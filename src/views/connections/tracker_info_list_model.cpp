#include "views/connections/tracker_info_list_model.h"

#include "views/connections/tracker_info_texts.h"

TrackerInfoListModel::TrackerInfoListModel(QObject *parent)
    : RowListModel<TrackerInfo>(parent)
{
}

void TrackerInfoListModel::setRecords(std::vector<TrackerInfo> records, const QDateTime &now)
{
    // The ages move with the clock, so every row's age is told again (at most once a second).
    const bool ageMoved = !m_now.isValid() || m_now.secsTo(now) >= 1;
    m_now = now;
    syncByKey(
        std::move(records), [](const TrackerInfo &info) { return info.id; },
        [](const TrackerInfo &a, const TrackerInfo &b) { return a == b; });
    if (ageMoved)
        touchAll({AgeRole});
}

QVariant TrackerInfoListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const TrackerInfo &info = m_rows[static_cast<std::size_t>(index.row())];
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
        return QVariant::fromValue(const_cast<TrackerInfoListModel *>(this));
    default:
        return {};
    }
}

QHash<int, QByteArray> TrackerInfoListModel::roleNames() const
{
    return {{IdRole, "connectionId"}, {SummaryRole, "summary"},
            {AgeRole, "age"},         {SourceTextRole, "sourceText"},
            {ChainsRole, "chains"},   {ProcessRole, "process"},
            {RowsRole, "rows"}};
}

QVariantMap TrackerInfoListModel::detail(const QString &id) const
{
    for (const TrackerInfo &info : m_rows) {
        if (info.id == id)
            return {{QStringLiteral("rows"), TrackerInfoTexts::detailRows(info)},
                    {QStringLiteral("chains"), info.chains}};
    }
    return {};
}
