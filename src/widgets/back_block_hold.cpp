/*
 * Raises a back block once the QML component is complete and lowers it on destruction, with
 * m_raised pairing the two calls.
 */
#include "widgets/back_block_hold.h"

#include "widgets/navigator.h"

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
    // Queued like the raise, so it runs after it. The navigator is the context object, so the call
    // still runs once this hold is gone.
    if (m_raised && m_navigator)
        QTimer::singleShot(0, m_navigator.data(), &Navigator::unBackBlock);
}

void BackBlockHold::componentComplete()
{
    if (m_raised || !m_navigator)
        return;
    m_raised = true;
    QTimer::singleShot(0, m_navigator.data(), &Navigator::backBlock);
}
