/*
 * Checks the stored core configuration once and writes back a copy with a generated secret where
 * needed.
 */
#include "manager/controller_secret.h"

#include "cells/config_cells.h"
#include "common/base/naming.h"
#include "manager/manager_log.h"

bool ensureControllerSecret(ConfigCells &config)
{
    ValueCell<ClashConfig> &patch = *config.patchClashConfig();
    // A secret that is absent and one that is empty count alike.
    if (patch.value().externalController != ExternalControllerStatus::open ||
        !patch.value().secret.value_or(QString()).isEmpty())
        return false;
    ClashConfig next = patch.value();
    next.secret = Naming::generateSecret();
    patch.setValue(next);
    qCInfo(lcManager) << "The open controller had no secret; a new one was made";
    return true;
}
