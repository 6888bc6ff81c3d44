/*
 * Copies the pre-release flag once, as the CONSTANT properties require.
 */
#include "manager/app_env_manager.h"

#include "state/state.h"

AppEnvManager::AppEnvManager(const GlobalState &state, QObject *parent)
    : QObject(parent)
    , m_preRelease(state.isPreRelease)
{
}
