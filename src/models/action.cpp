#include "models/action.h"

#include "models/record_string.h"

#include <algorithm>
#include <string_view>

Json toJson(const Action &action)
{
    return Json{{"method", writeValue(action.method)},
                {"data", action.data},
                {"id", writeValue(action.id)}};
}

QString Action::toString() const
{
    return RecordString("Action").field("method", method).field("data", data).field("id", id).str();
}

namespace {
// Appends `text` as a JSON string. Plain printable ASCII needs no escapes and is copied as it
// is; anything else goes through the JSON writer.
void appendJsonString(QByteArray &out, std::string_view text)
{
    const bool plain = std::all_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte >= 0x20 && byte < 0x80 && c != '"' && c != '\\';
    });
    if (!plain) {
        out += QByteArray::fromStdString(Json(std::string(text)).dump());
        return;
    }
    out += '"';
    out.append(text.data(), static_cast<qsizetype>(text.size()));
    out += '"';
}
} // namespace

QByteArray Action::toJsonText() const
{
    QByteArray text;
    text.reserve(48 + id.size() +
                 (data.is_string()
                      ? static_cast<qsizetype>(data.get_ref<const std::string &>().size())
                      : 0));
    text += "{\"method\":";
    appendJsonString(text, enumStoredText(method));
    text += ",\"data\":";
    if (data.is_null())
        text += "null";
    else if (data.is_string())
        appendJsonString(text, data.get_ref<const std::string &>());
    else
        text += QByteArray::fromStdString(data.dump());
    text += ",\"id\":";
    const QByteArray idText = id.toUtf8();
    appendJsonString(text, std::string_view(idText.constData(), idText.size()));
    text += '}';
    return text;
}
