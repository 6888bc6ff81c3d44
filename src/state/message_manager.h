#pragma once

#include "models/common_message.h"

#include <QObject>
#include <QString>

#include <chrono>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

// The queue of transient notices. One notice is visible at a time (the newest shown one);
// notices appear at least Timings::noticeGap apart and each stays noticeGap + noticeDuration
// unless its action is pressed. A text that is already shown or queued is not queued again.
// The interface draws `currentText` and calls pressAction() for the button.
class MessageManager : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString currentId READ currentId NOTIFY shownChanged)
    Q_PROPERTY(QString currentText READ currentText NOTIFY shownChanged)
    // Empty unless the visible notice has both a label and an action.
    Q_PROPERTY(QString currentActionLabel READ currentActionLabel NOTIFY shownChanged)

public:
    // A notice that stays until it is withdrawn (or its action is pressed).
    static constexpr std::chrono::milliseconds kUntilWithdrawn = std::chrono::hours(24);

    explicit MessageManager(QObject *parent = nullptr);

    // Queues a notice; an empty text or one already shown or queued is dropped. It stays the
    // notices' usual time, or `duration` when given.
    void message(const QString &text, std::optional<QString> actionLabel = std::nullopt,
                 std::function<void()> onAction = {},
                 std::optional<std::chrono::milliseconds> duration = std::nullopt);
    // Takes the notice showing `text` away, whether shown or still queued.
    void withdraw(const QString &text);

    // Removes the notice at once and then runs its action.
    Q_INVOKABLE void pressAction(const QString &id);

    const std::vector<CommonMessage> &shownMessages() const { return m_shown; }
    std::size_t pendingCount() const { return m_pending.size(); }

    QString currentId() const;
    QString currentText() const;
    QString currentActionLabel() const;

signals:
    void shownChanged();

private:
    void showNext();
    void remove(const QString &id);
    void setShown(std::vector<CommonMessage> shown);

    std::vector<CommonMessage> m_shown;
    std::deque<CommonMessage> m_pending;
    bool m_pushing = false;
};
