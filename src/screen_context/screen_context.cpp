/*
 * Keeps the service references that the screens' context hands out.
 */
#include "screen_context/screen_context.h"

ScreenContext::ScreenContext(Services services, QObject *parent)
    : QObject(parent)
    , m_services(services)
{
}

ScreenContext::~ScreenContext() = default;
