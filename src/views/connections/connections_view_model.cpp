#include "views/connections/connections_view_model.h"

#include "common/async/detached_task.h"
#include "common/async/timings.h"
#include "views/connections/tracker_info_filter.h"

#include <QThreadPool>

#include <utility>

ConnectionsViewModel::ConnectionsViewModel(QObject *parent)
    : QObject(parent)
    , m_model(this)
{
    connect(&m_model, &TrackerInfoListModel::keywordRequested, this,
            &ConnectionsViewModel::keywordRequested);
    connect(&m_model, &TrackerInfoListModel::openRequested, this,
            &ConnectionsViewModel::openRequested);
    connect(&m_model, &TrackerInfoListModel::closeRequested, this,
            &ConnectionsViewModel::closeRequested);
    m_poll.setSingleShot(true);
    connect(&m_poll, &QTimer::timeout, this,
            [this] { startDetached(pollOnce(), QStringLiteral("[Connections]")); });
}

void ConnectionsViewModel::setSource(ConnectionsSource *source)
{
    if (m_source == source)
        return;
    m_source = source;
    m_poll.stop();
    emit sourceChanged();
    // The first fetch after the page's first frame.
    if (source)
        m_poll.start(0);
}

// One pass of the poll loop: the next one starts one interval after this answer.
QCoro::Task<> ConnectionsViewModel::pollOnce()
{
    QPointer<ConnectionsViewModel> self(this);
    co_await refresh();
    if (self && self->m_source)
        self->m_poll.start(Timings::current().updateLoop);
}

QCoro::Task<> ConnectionsViewModel::refresh()
{
    QPointer<ConnectionsViewModel> self(this);
    QPointer<ConnectionsSource> source = m_source;
    if (!source)
        co_return;
    const quint64 fetch = ++m_nextFetch;
    std::vector<TrackerInfo> answer = co_await source->getConnections();
    if (!self || fetch < self->m_lastTaken)
        co_return;
    self->m_lastTaken = fetch;
    // The search and the chips as they are now, not as they were when the fetch began.
    TrackerInfoListModel::Records previous = std::exchange(
        self->m_records, std::make_shared<const std::vector<TrackerInfo>>(std::move(answer)));
    self->refilter();
    // The rows now point into the new answer: the thousands of texts of the old one are freed
    // on a worker.
    QThreadPool::globalInstance()->start(
        [previous = std::move(previous)]() mutable { previous.reset(); });
    emit self->refreshed();
}

void ConnectionsViewModel::search(const QString &text)
{
    if (m_query == text)
        return;
    m_query = text;
    refilter();
}

void ConnectionsViewModel::setKeywords(const QStringList &keywords)
{
    if (m_keywords == keywords)
        return;
    m_keywords = keywords;
    refilter();
}

// Neither close waits for the core; the refresh that follows leaves the poll's rhythm alone.
void ConnectionsViewModel::closeConnection(const QString &id)
{
    if (!m_source)
        return;
    m_source->closeConnection(id);
    startDetached(refresh(), QStringLiteral("[Connections]"));
}

void ConnectionsViewModel::closeAll()
{
    if (!m_source)
        return;
    m_source->closeConnections();
    startDetached(refresh(), QStringLiteral("[Connections]"));
}

void ConnectionsViewModel::refilter()
{
    const int before = count();
    m_model.setRecords(m_records, TrackerInfoFilter(m_query, m_keywords),
                       QDateTime::currentDateTime());
    if (count() != before)
        emit countChanged();
}
