/*
 * Provides the shared debouncer; the scheduling itself is inherited from TaggedTimers.
 */
#include "common/async/debouncer.h"

#include "common/async/process_instance.h"

Debouncer::Debouncer(QObject *parent)
    : TaggedTimers(QStringLiteral("[Debouncer]"), parent)
{
}

Debouncer &Debouncer::instance()
{
    return processInstance<Debouncer>();
}
