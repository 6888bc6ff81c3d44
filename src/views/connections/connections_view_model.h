#pragma once

#include "views/connections/connections_source.h"
#include "views/connections/tracker_info_list_model.h"

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

// The connections page: the core's live connections, fetched again one poll interval after
// each answer while the page lives, narrowed by the search text and the keyword chips;
// closing one or all. Does nothing until `source` is set.
class ConnectionsViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(ConnectionsSource *source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(TrackerInfoListModel *connections READ connections CONSTANT)
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    explicit ConnectionsViewModel(QObject *parent = nullptr);

    ConnectionsSource *source() const { return m_source; }
    void setSource(ConnectionsSource *source);
    TrackerInfoListModel *connections() { return &m_model; }
    int count() const { return m_model.rowCount(); }

    Q_INVOKABLE void search(const QString &text);
    Q_INVOKABLE void setKeywords(const QStringList &keywords);
    Q_INVOKABLE void closeConnection(const QString &id);
    Q_INVOKABLE void closeAll();

signals:
    // A row asked for this (the page answers).
    void keywordRequested(const QString &keyword);
    void openRequested(const QString &id);
    void closeRequested(const QString &id);
    void sourceChanged();
    void countChanged();
    // A fetch's answer was taken (tests and the poll's watchers).
    void refreshed();

private:
    QCoro::Task<> pollOnce();
    QCoro::Task<> refresh();
    void refilter();

    QPointer<ConnectionsSource> m_source;
    // The newest answer, shared with the rows that show it.
    TrackerInfoListModel::Records m_records;
    QString m_query;
    QStringList m_keywords;
    TrackerInfoListModel m_model;
    QTimer m_poll;
    // Answers of fetches older than one already taken are dropped.
    quint64 m_nextFetch = 0;
    quint64 m_lastTaken = 0;
};
