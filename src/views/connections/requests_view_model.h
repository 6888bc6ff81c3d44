#pragma once

#include "views/connections/connections_source.h"
#include "views/connections/tracker_info_list_model.h"
#include "widgets/lists/streamed_list_view_model.h"

#include <QPointer>
#include <QtQml/qqmlregistration.h>

// The requests page: the request records the core pushed, narrowed by the search text and
// the keyword chips, taking a changed list at most once per throttle window; clearing.
// Does nothing until `source` is set.
class RequestsViewModel : public StreamedListViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(ConnectionsSource *source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(TrackerInfoListModel *requests READ requests CONSTANT)

public:
    explicit RequestsViewModel(QObject *parent = nullptr);

    ConnectionsSource *source() const { return m_source; }
    void setSource(ConnectionsSource *source);
    TrackerInfoListModel *requests() { return &m_model; }

    Q_INVOKABLE void clearRequests();

signals:
    // A row asked for this (the page answers).
    void keywordRequested(const QString &keyword);
    void openRequested(const QString &id);
    void sourceChanged();

private:
    bool takeLatest() override;
    void fill() override;

    QPointer<ConnectionsSource> m_source;
    // Shared with the rows that show them.
    TrackerInfoListModel::Records m_records;
    TrackerInfoListModel m_model;
};
