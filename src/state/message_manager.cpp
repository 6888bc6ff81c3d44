/*
 * Moves notices from a waiting queue to a shown list and takes each away by timer. message()
 * starts showNext() when no worker runs, and showNext() reschedules itself until the queue is
 * empty. m_pushing marks that chain as running, so a second one is not started beside it. The last
 * element of the shown list is the current notice.
 */
#include "state/message_manager.h"

#include "common/async/timings.h"
#include "models/record/bounded_text.h"

#include <QTimer>
#include <QUuid>

#include <algorithm>

MessageManager::MessageManager(QObject *parent)
    : QObject(parent)
{
}

void MessageManager::message(const QString &givenText, std::optional<QString> actionLabel,
                             std::function<void()> onAction,
                             std::optional<std::chrono::milliseconds> duration)
{
    // Notices often carry a server's or a script's message: only its start is shown.
    const QString text = boundedText(givenText);
    if (text.isEmpty())
        return;
    const auto sameText = [&text](const CommonMessage &m) { return m.text == text; };
    if (std::ranges::any_of(m_shown, sameText) || std::ranges::any_of(m_pending, sameText))
        return;
    CommonMessage next;
    next.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    next.text = text;
    next.duration = duration.value_or(Timings::current().noticeDuration);
    if (onAction)
        next.onAction = std::move(onAction);
    next.actionLabel = std::move(actionLabel);
    m_pending.push_back(std::move(next));
    if (m_pushing)
        return; // the running worker takes it
    m_pushing = true;
    showNext();
}

void MessageManager::showNext()
{
    // The chain ends only here, one gap after the last notice, so a message arriving within that
    // gap still waits for it.
    if (m_pending.empty()) {
        m_pushing = false;
        return;
    }
    CommonMessage next = std::move(m_pending.front());
    m_pending.pop_front();
    const QString id = next.id;
    const auto duration = next.duration;
    std::vector<CommonMessage> shown = m_shown;
    shown.push_back(std::move(next));
    setShown(std::move(shown));
    // The removal timer starts only after the gap: with a gap of 300 ms and a duration of 2000 ms,
    // a notice goes after 2300 ms.
    QTimer::singleShot(Timings::current().noticeGap, this, [this, id, duration] {
        QTimer::singleShot(duration, this, [this, id] { remove(id); });
        showNext();
    });
}

void MessageManager::remove(const QString &id)
{
    // `id` may refer into m_shown, as it does from withdraw(), so the filtered copy is finished
    // before setShown() replaces the list.
    std::vector<CommonMessage> shown;
    shown.reserve(m_shown.size());
    std::ranges::copy_if(m_shown, std::back_inserter(shown),
                         [&id](const CommonMessage &m) { return m.id != id; });
    setShown(std::move(shown));
}

void MessageManager::withdraw(const QString &givenText)
{
    // Bounded the same way as in message(), otherwise a long text would not match its stored,
    // shortened form.
    const QString text = boundedText(givenText);
    std::erase_if(m_pending, [&text](const CommonMessage &m) { return m.text == text; });
    const auto found = std::ranges::find(m_shown, text, &CommonMessage::text);
    if (found != m_shown.end())
        remove(found->id);
}

void MessageManager::setShown(std::vector<CommonMessage> shown)
{
    // The removal timer of a notice that is already gone ends here without a signal.
    if (shown == m_shown)
        return;
    m_shown = std::move(shown);
    emit shownChanged();
}

void MessageManager::pressAction(const QString &id)
{
    const auto found = std::ranges::find(m_shown, id, &CommonMessage::id);
    if (found == m_shown.end())
        return;
    // Copied because remove() destroys the notice. As the notice is gone before the action runs,
    // the action may queue the same text again.
    const auto action = found->onAction;
    remove(id);
    if (action)
        action();
}

QString MessageManager::currentId() const
{
    return m_shown.empty() ? QString() : m_shown.back().id;
}

QString MessageManager::currentText() const
{
    return m_shown.empty() ? QString() : m_shown.back().text;
}

QString MessageManager::currentActionLabel() const
{
    if (m_shown.empty())
        return {};
    const CommonMessage &current = m_shown.back();
    return current.onAction && current.actionLabel ? *current.actionLabel : QString();
}
