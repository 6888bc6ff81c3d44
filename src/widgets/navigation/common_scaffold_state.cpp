/*
 * Keeps search mode, search text and keywords, and signals the page as they change. Text is
 * reported at once and only while searchable, whereas keyword edits share one queued report. Both
 * ways of emptying the field go through clearInput().
 */
#include "widgets/navigation/common_scaffold_state.h"

#include <QPointer>
#include <QTimer>

CommonScaffoldState::CommonScaffoldState(QObject *parent)
    : QObject(parent)
{
    // The page hears the (empty) list once at the start, as after every change.
    scheduleKeywordsUpdate();
}

void CommonScaffoldState::setSearchable(bool searchable)
{
    if (m_searchable == searchable)
        return;
    m_searchable = searchable;
    // Runs before searchableChanged, so its listeners already find search mode off.
    if (!searchable)
        setSearching(false);
    emit searchableChanged();
}

void CommonScaffoldState::setText(const QString &text)
{
    if (m_text == text)
        return;
    m_text = text;
    emit textChanged();
    if (m_searchable)
        emit search(m_text);
}

void CommonScaffoldState::enterSearch()
{
    if (m_searchable)
        setSearching(true);
}

void CommonScaffoldState::exitSearch()
{
    clearInput();
    setSearching(false);
}

void CommonScaffoldState::clear()
{
    if (!m_text.isEmpty())
        clearInput();
    else
        setSearching(false);
}

void CommonScaffoldState::addKeyword(const QString &keyword)
{
    if (m_keywords.contains(keyword))
        return;
    m_keywords.append(keyword);
    emit keywordsChanged();
    scheduleKeywordsUpdate();
}

void CommonScaffoldState::deleteKeyword(const QString &keyword)
{
    if (!m_keywords.removeOne(keyword))
        return;
    emit keywordsChanged();
    scheduleKeywordsUpdate();
}

void CommonScaffoldState::setSearching(bool searching)
{
    if (m_searching == searching)
        return;
    m_searching = searching;
    emit searchingChanged();
}

void CommonScaffoldState::clearInput()
{
    if (!m_text.isEmpty()) {
        m_text.clear();
        emit textChanged();
    }
    // Sent even when the field was already empty, so exitSearch() on a searchable page reports the
    // empty text.
    if (m_searchable)
        emit search(QString());
}

void CommonScaffoldState::scheduleKeywordsUpdate()
{
    // Adding two keywords in a row emits keywordsChanged twice but keywordsUpdated once, with both
    // in the list.
    if (m_updateScheduled)
        return;
    m_updateScheduled = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before the signal, so a listener that edits the keywords gets another report.
        m_updateScheduled = false;
        emit keywordsUpdated(m_keywords);
    });
}
