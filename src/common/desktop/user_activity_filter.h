#pragma once

#include <QObject>

#include <functional>

// Reports what a user does over the window it watches (pointer presses, moves and wheel turns,
// and keys, so that someone working with the keyboard alone counts too); lets every event
// through.
class UserActivityFilter : public QObject {
public:
    UserActivityFilter(std::function<void()> onActivity, QObject *parent);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::function<void()> m_onActivity;
};
