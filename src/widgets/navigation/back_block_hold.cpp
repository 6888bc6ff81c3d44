/*
 * Turns `active` and QML completion into paired, queued calls on the navigator. The setter and
 * componentComplete() both end in update(), which queues a call only when the wanted state differs
 * from m_raised; the destructor queues the release still owed.
 */
#include "widgets/navigation/back_block_hold.h"

#include "widgets/navigation/navigator.h"

#include <QTimer>

BackBlockHold::BackBlockHold(QObject *parent)
    : BackBlockHold(Navigator::instance(), parent)
{
}

BackBlockHold::BackBlockHold(Navigator *navigator, QObject *parent)
    : QObject(parent)
    , m_navigator(navigator)
{
}

BackBlockHold::~BackBlockHold()
{
    if (m_raised && m_navigator)
        QTimer::singleShot(0, m_navigator.data(), &Navigator::unBackBlock);
}

void BackBlockHold::setActive(bool active)
{
    if (m_active == active)
        return;
    m_active = active;
    update();
    emit activeChanged();
}

void BackBlockHold::componentComplete()
{
    m_complete = true;
    update();
}

void BackBlockHold::update()
{
    const bool raise = m_complete && m_active;
    if (raise == m_raised || !m_navigator)
        return;
    m_raised = raise;
    // m_raised flips when the call is queued, so each raise gets one release.
    QTimer::singleShot(0, m_navigator.data(),
                       raise ? &Navigator::backBlock : &Navigator::unBackBlock);
}
