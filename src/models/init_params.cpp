#include "models/init_params.h"

#include "models/record_string.h"

Json toJson(const InitParams &params)
{
    return Json{{"home-dir", writeValue(params.homeDir)}, {"version", params.version}};
}

QString InitParams::toString() const
{
    return RecordString("InitParams").field("homeDir", homeDir).field("version", version).str();
}
