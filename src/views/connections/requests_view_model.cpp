#include "views/connections/requests_view_model.h"

#include "views/connections/tracker_info_filter.h"

#include <QTimer>

RequestsViewModel::RequestsViewModel(QObject *parent)
    : QObject(parent)
    , m_model(this)
    , m_throttler(this)
{
    connect(&m_model, &TrackerInfoListModel::keywordRequested, this,
            &RequestsViewModel::keywordRequested);
    connect(&m_model, &TrackerInfoListModel::openRequested, this,
            &RequestsViewModel::openRequested);
}

void RequestsViewModel::setSource(ConnectionsSource *source)
{
    if (m_source == source)
        return;
    if (m_source)
        disconnect(&m_source->requests(), nullptr, this, nullptr);
    m_source = source;
    if (source) {
        m_records =
            std::make_shared<const std::vector<TrackerInfo>>(source->requests().value().list());
        refilter();
        connect(&source->requests(), &StateCell::valueChanged, this,
                &RequestsViewModel::scheduleApply);
    }
    emit sourceChanged();
}

void RequestsViewModel::setAutoScrollToEnd(bool on)
{
    if (m_state.autoScrollToEnd == on)
        return;
    m_state.autoScrollToEnd = on;
    emit autoScrollToEndChanged();
}

void RequestsViewModel::search(const QString &text)
{
    if (m_state.query == text)
        return;
    m_state.query = text;
    refilter();
}

void RequestsViewModel::setKeywords(const QStringList &keywords)
{
    if (m_state.keywords == keywords)
        return;
    m_state.keywords = keywords;
    refilter();
}

void RequestsViewModel::clearRequests()
{
    if (m_source)
        m_source->clearRequests();
}

// A burst of records is taken once per window, always as the newest list.
void RequestsViewModel::scheduleApply()
{
    m_throttler.call(
        FunctionTag::requests, [this] { applyLatest(); }, std::nullopt, this);
}

void RequestsViewModel::applyLatest()
{
    if (!m_source)
        return;
    std::vector<TrackerInfo> latest = m_source->requests().value().list();
    if (m_records && latest == *m_records)
        return;
    // After the current frame's work, and only while the page is there.
    QTimer::singleShot(0, this, [this, latest = std::move(latest)]() mutable {
        m_records = std::make_shared<const std::vector<TrackerInfo>>(std::move(latest));
        refilter();
    });
}

void RequestsViewModel::refilter()
{
    m_model.setRecords(m_records, TrackerInfoFilter(m_state.query, m_state.keywords),
                       QDateTime::currentDateTime());
    ++m_revision;
    emit requestsChanged();
}
