/*
 * Needs the full JSON library, which the header only forward-declares, to print a tree compactly.
 */
#include "models/record/record_string.h"

#include <nlohmann/json.hpp>

QString RecordString::format(const nlohmann::ordered_json &v)
{
    return QString::fromStdString(v.dump());
}
