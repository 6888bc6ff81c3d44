#pragma once

#include "common/async/throttler.h"
#include "models/tracker_infos_state.h"
#include "views/connections/connections_source.h"
#include "views/connections/tracker_info_list_model.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

// The requests page: the request records the core pushed, narrowed by the search text and
// the keyword chips, taking a changed list at most once per throttle window; clearing.
// Does nothing until `source` is set.
class RequestsViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(ConnectionsSource *source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(TrackerInfoListModel *requests READ requests CONSTANT)
    Q_PROPERTY(int count READ count NOTIFY requestsChanged)
    // Goes up with every change of the shown rows (the auto-scroll follows it).
    Q_PROPERTY(int revision READ revision NOTIFY requestsChanged)
    Q_PROPERTY(bool autoScrollToEnd READ autoScrollToEnd WRITE setAutoScrollToEnd NOTIFY
                   autoScrollToEndChanged)

public:
    explicit RequestsViewModel(QObject *parent = nullptr);

    ConnectionsSource *source() const { return m_source; }
    void setSource(ConnectionsSource *source);
    TrackerInfoListModel *requests() { return &m_model; }
    int count() const { return m_model.rowCount(); }
    int revision() const { return m_revision; }
    bool autoScrollToEnd() const { return m_state.autoScrollToEnd; }
    void setAutoScrollToEnd(bool on);

    Q_INVOKABLE void search(const QString &text);
    Q_INVOKABLE void setKeywords(const QStringList &keywords);
    Q_INVOKABLE void clearRequests();

signals:
    // A row asked for this (the page answers).
    void keywordRequested(const QString &keyword);
    void openRequested(const QString &id);
    void sourceChanged();
    void requestsChanged();
    void autoScrollToEndChanged();

private:
    void scheduleApply();
    void applyLatest();
    void refilter();

    QPointer<ConnectionsSource> m_source;
    // The search, the chips and the auto-scroll; the records are kept apart, shared with the
    // rows that show them.
    TrackerInfosState m_state;
    TrackerInfoListModel::Records m_records;
    TrackerInfoListModel m_model;
    Throttler m_throttler;
    int m_revision = 0;
};
