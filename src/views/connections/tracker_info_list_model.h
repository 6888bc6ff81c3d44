#pragma once

#include "models/tracker_info.h"
#include "widgets/lists/row_list_model.h"

#include <QDateTime>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <vector>

class TrackerInfoFilter;

// Connection records as list rows with their texts ready: the summary, the age of the start
// time, the process and traffic line and the chain. Rows are matched by connection id. A row
// points into the list it came from (shared, never copied), so a new answer of thousands of
// records is taken without copying one.
class TrackerInfoListModel : public RowListModel<std::shared_ptr<const TrackerInfo>> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("TrackerInfoListModel comes from a view model")

public:
    using Records = std::shared_ptr<const std::vector<TrackerInfo>>;

    enum Role {
        IdRole = Qt::UserRole + 1,
        SummaryRole,
        AgeRole,
        SourceTextRole,
        ChainsRole,
        ProcessRole,
        RowsRole
    };
    Q_ENUM(Role)

    explicit TrackerInfoListModel(QObject *parent = nullptr);

    // The records that pass `filter`, in their order; the ages are worded against `now`.
    void setRecords(const Records &records, const TrackerInfoFilter &filter, const QDateTime &now);

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Everything the detail view shows of the record with this id as it is now: "rows"
    // ({ label, value }) and "chains"; empty when there is no such row.
    Q_INVOKABLE QVariantMap detail(const QString &id) const;

    // What a row asks of its page, told on by the signals below (a row reaches its model
    // through the role "rows").
    Q_INVOKABLE void requestKeyword(const QString &keyword) { emit keywordRequested(keyword); }
    Q_INVOKABLE void requestOpen(const QString &id) { emit openRequested(id); }
    Q_INVOKABLE void requestClose(const QString &id) { emit closeRequested(id); }

    // The roles whose texts differ between two states of one record.
    static RoleMask changedRoles(const TrackerInfo &before, const TrackerInfo &after);

signals:
    void keywordRequested(const QString &keyword);
    void openRequested(const QString &id);
    void closeRequested(const QString &id);

private:
    QDateTime m_now;
};
