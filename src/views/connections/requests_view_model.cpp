/*
 * Shows the source's request list through m_model. A change of the list's cell calls
 * scheduleTake(); takeLatest() copies the list and tells whether it differs, and fill() hands the
 * records to the rows with the current search and keywords.
 */
#include "views/connections/requests_view_model.h"

#include "views/connections/tracker_info_filter.h"

RequestsViewModel::RequestsViewModel(QObject *parent)
    : StreamedListViewModel(&m_model, FunctionTag::requests, parent)
    , m_model(this)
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
    // Otherwise a change in the old source's list would still schedule a take here.
    if (m_source)
        disconnect(&m_source->requests(), nullptr, this, nullptr);
    m_source = source;
    if (source) {
        // Without old records to compare with, takeLatest() accepts the new source's list even
        // when it is equal or empty.
        m_records.reset();
        takeLatest();
        refilter();
        connect(&source->requests(), &StateCell::valueChanged, this,
                &RequestsViewModel::scheduleTake);
    }
    emit sourceChanged();
}

void RequestsViewModel::clearRequests()
{
    if (m_source)
        m_source->clearRequests();
}

bool RequestsViewModel::takeLatest()
{
    if (!m_source)
        return false;
    std::vector<TrackerInfo> latest = m_source->requests().value().list();
    // An unchanged list keeps the records the rows already share.
    if (m_records && latest == *m_records)
        return false;
    m_records = std::make_shared<const std::vector<TrackerInfo>>(std::move(latest));
    return true;
}

void RequestsViewModel::fill()
{
    m_model.setRecords(m_records, TrackerInfoFilter(query(), keywords()),
                       QDateTime::currentDateTime());
}
