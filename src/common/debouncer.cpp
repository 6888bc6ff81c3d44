/*
 * Passes its tag to TaggedTimers and shares one instance through processInstance.
 */
#include "common/debouncer.h"

#include "common/process_instance.h"

Debouncer::Debouncer(QObject *parent)
    : TaggedTimers(QStringLiteral("[Debouncer]"), parent)
{
}

Debouncer &Debouncer::instance()
{
    return processInstance<Debouncer>();
}
