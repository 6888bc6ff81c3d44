/*
 * Declares one function; includes low/low.h, which includes this header back.
 */
#pragma once

#include <low/low.h>

#include <vector>

int high();
