#pragma once

#include "controller/data_clearing.h"
#include "controller/profile_upkeep.h"
#include "controller/script_operations.h"
#include "controller/update_check.h"

// Where the controller's maintenance reaches beyond it: downloads, the panel, the update
// request, the stores and the browser. The application gives them once they exist.
struct MaintenanceSeams {
    ProfileUpkeep::Seams profiles;
    UpdateCheck::Seams update;
    DataClearing::Seams clearing;
    ScriptOperations::Download downloadScript;
};
