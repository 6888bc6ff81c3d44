/*
 * Gives the base its log label and hands out the process-wide throttler.
 */
#include "common/async/throttler.h"

#include "common/async/process_instance.h"

Throttler::Throttler(QObject *parent)
    : TaggedTimers(QStringLiteral("[Throttler]"), parent)
{
}

Throttler &Throttler::instance()
{
    return processInstance<Throttler>();
}
