#include "models/window_props.h"

#include "models/record_string.h"

QString WindowProps::toString() const
{
    return RecordString("WindowProps")
        .field("width", width)
        .field("height", height)
        .field("top", top)
        .field("left", left)
        .field("isLocked", isLocked)
        .str();
}

Json toJson(const WindowProps &p)
{
    return JsonObjectWriter(5)
        .field("width", p.width)
        .field("height", p.height)
        .field("top", writeValue(p.top))
        .field("left", writeValue(p.left))
        .field("isLocked", p.isLocked)
        .take();
}

template <> WindowProps fromJson<WindowProps>(const Json &json)
{
    requireObject(json);
    const WindowProps d;
    WindowProps p;
    p.width = readField(json, "width", d.width);
    p.height = readField(json, "height", d.height);
    p.top = readOptional<double>(json, "top");
    p.left = readOptional<double>(json, "left");
    p.isLocked = readField(json, "isLocked", d.isLocked);
    return p;
}
