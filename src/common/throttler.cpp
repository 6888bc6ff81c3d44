/*
 * Passes the base class its label and provides the process-wide throttler.
 */
#include "common/throttler.h"

#include "common/process_instance.h"

Throttler::Throttler(QObject *parent)
    : TaggedTimers(QStringLiteral("[Throttler]"), parent)
{
}

Throttler &Throttler::instance()
{
    return processInstance<Throttler>();
}
