#include "models/action_result.h"

#include "enum/enum_extensions.h"
#include "models/record_string.h"

Json toJson(const ActionResult &result)
{
    return Json{{"method", writeValue(result.method)},
                {"data", result.data},
                {"id", writeValue(result.id)},
                {"code", resultTypeValue(result.code)}};
}

template <> ActionResult fromJson<ActionResult>(const Json &json)
{
    requireObject(json);
    ActionResult result;
    result.method = readRequired<ActionMethod>(json, "method");
    result.data = readField<Json>(json, "data", nullptr);
    result.id = readOptional<QString>(json, "id");
    const auto code = json.find("code");
    if (code != json.end() && !code->is_null()) {
        // Compared as numbers, so 0.5 is no code while -1.0 is.
        if (code->is_number() && *code == 0)
            result.code = ResultType::success;
        else if (code->is_number() && *code == -1)
            result.code = ResultType::error;
        else
            throw EnumArgumentError("`" + code->dump() +
                                    "` is not one of the supported values: 0, -1");
    }
    return result;
}

Result<Json> ActionResult::toResult() const
{
    if (code == ResultType::success)
        return Result<Json>::success(data.is_null() ? std::nullopt : std::optional<Json>(data));
    return Result<Json>::error(json_fields::Codec<QString>::read(data));
}

QString ActionResult::toString() const
{
    return RecordString("ActionResult")
        .field("method", method)
        .field("data", data)
        .field("id", id)
        .field("code", code)
        .str();
}
