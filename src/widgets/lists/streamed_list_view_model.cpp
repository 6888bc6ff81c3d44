#include "widgets/lists/streamed_list_view_model.h"

#include <QTimer>

StreamedListViewModel::StreamedListViewModel(QAbstractItemModel *shown, FunctionTag tag,
                                             QObject *parent)
    : QObject(parent)
    , m_shown(shown)
    , m_tag(tag)
    , m_throttler(this)
{
}

void StreamedListViewModel::setAutoScrollToEnd(bool on)
{
    if (m_autoScrollToEnd == on)
        return;
    m_autoScrollToEnd = on;
    emit autoScrollToEndChanged();
}

void StreamedListViewModel::search(const QString &text)
{
    if (m_query == text)
        return;
    m_query = text;
    refilter();
}

void StreamedListViewModel::setKeywords(const QStringList &keywords)
{
    if (m_keywords == keywords)
        return;
    m_keywords = keywords;
    refilter();
}

// A burst of changes is taken once per window, always as the newest list, after the work of
// the frame the window ended in.
void StreamedListViewModel::scheduleTake()
{
    m_throttler.call(
        m_tag,
        [this] {
            QTimer::singleShot(0, this, [this] {
                if (takeLatest())
                    refilter();
            });
        },
        std::nullopt, this);
}

void StreamedListViewModel::refilter()
{
    fill();
    ++m_revision;
    emit shownChanged();
}
