/*
 * Declares one function; includes high/high.h, which closes an include cycle.
 */
#pragma once

#include <high/high.h>

int low();
