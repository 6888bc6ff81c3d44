/*
 * Latches cancellation: the flag is set before the single signal, so slots already see it.
 */
#include "common/async/cancel_token.h"

void CancelToken::cancel()
{
    if (m_cancelled)
        return;
    m_cancelled = true;
    emit cancelled();
}
