#pragma once

class ConfigCells;

// The core's controller never listens without a secret: a stored configuration with the
// controller open and no secret gets a new one. True when one was made. Run once the stored
// configuration is in the cells and its saver watches them, so the repair is stored too.
bool ensureControllerSecret(ConfigCells &config);
