/*
 * Reads the website address from the remote configuration at each call.
 */
#include "views/ostrel/account_host_model.h"

#include "common/config/remote_config.h"

QString AccountHostModel::websiteUrl()
{
    return RemoteConfig::instance().websiteUrl;
}
