/*
 * Takes both values from the loaded configuration, or a default-constructed AppDefaults when none
 * is loaded.
 */
#include "common/config/current_app_defaults.h"

#include "common/config/app_config.h"

AppDefaults currentAppDefaults()
{
    const auto &config = AppConfig::instance();
    if (!config)
        return AppDefaults();
    return AppDefaults{config->defaultMixedPort, config->defaultKeepAliveInterval};
}
