/*
 * Looks up the native core's C functions by name on first use and passes each call straight
 * through. Every public method hands its own cached pointer and symbol name to one shared
 * template, then calls the pointer that comes back.
 */
#include "clash/clash_ffi.h"

#include <stdexcept>
#include <string>

template <typename Function> Function ClashFFI::bind(Function &binding, const char *symbol)
{
    if (!binding) {
        // The binding is a reference to the member, so this stores the address for later calls. A
        // failed lookup leaves it null, and the next call tries again.
        binding = reinterpret_cast<Function>(m_library.resolve(symbol));
        if (!binding)
            throw std::runtime_error(std::string("the native core library has no ") + symbol);
    }
    return binding;
}

void ClashFFI::initNativeApiBridge(void *apiData)
{
    bind(m_initNativeApiBridge, "initNativeApiBridge")(apiData);
}

void ClashFFI::attachMessagePort(long long port)
{
    bind(m_attachMessagePort, "attachMessagePort")(port);
}

void ClashFFI::freeCString(char *text)
{
    bind(m_freeCString, "freeCString")(text);
}

void ClashFFI::invokeAction(char *action, long long port)
{
    bind(m_invokeAction, "invokeAction")(action, port);
}

void ClashFFI::startListener()
{
    bind(m_startListener, "startListener")();
}

void ClashFFI::quickStart(char *initParams, char *setupParams, char *state, long long port)
{
    bind(m_quickStart, "quickStart")(initParams, setupParams, state, port);
}

char *ClashFFI::getAndroidVpnOptions()
{
    return bind(m_getAndroidVpnOptions, "getAndroidVpnOptions")();
}

void ClashFFI::updateDns(char *dns)
{
    bind(m_updateDns, "updateDns")(dns);
}
