/*
 * Maps the window's size, position and lock to their JSON keys; top and left are optional members,
 * so a default-built record holds no position.
 */
#include "models/window_props.h"

#include "models/record/define.h"
#include "models/record_codecs.h"

constexpr record::Field kWindowPropsFields[] = {
    TAVRIX_FIELD(WindowProps, width, "width"),       TAVRIX_FIELD(WindowProps, height, "height"),
    TAVRIX_FIELD(WindowProps, top, "top"),           TAVRIX_FIELD(WindowProps, left, "left"),
    TAVRIX_FIELD(WindowProps, isLocked, "isLocked"),
};
constexpr record::Table kWindowPropsTable{"WindowProps", kWindowPropsFields};

TAVRIX_RECORD_DEFINE(WindowProps, kWindowPropsTable)
