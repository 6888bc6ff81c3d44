#include "models/action.h"

#include "models/record/define.h"
#include "models/record_codecs.h"

namespace {
// A text in "data" (most often a parameter record's JSON text) is escaped straight from the
// tree's string, without dumping it first.
struct ActionData : record::Plain {
    static void write(record::JsonWriter &out, const Json &data)
    {
        if (data.is_string())
            out.string(data.get_ref<const std::string &>());
        else
            out.value(data);
    }
};
} // namespace

constexpr record::Field kActionFields[] = {
    TAVRIX_FIELD(Action, method, "method"),
    TAVRIX_FIELD(Action, data, "data", ActionData),
    TAVRIX_FIELD(Action, id, "id"),
};
constexpr record::Table kActionTable{"Action", kActionFields};

TAVRIX_RECORD_DEFINE(Action, kActionTable)

QByteArray Action::toJsonText() const
{
    return QByteArray::fromStdString(record::toJsonText(*this));
}
