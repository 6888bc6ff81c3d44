#include "demo_request_body.h"

#include "models/record/json_tree_reader.h"
#include "models/record/member_index.h"

#include <QUrlQuery>

#include <string>

using Json = nlohmann::ordered_json;

namespace {

// The fields of a form body ("a=1&b=2"), a field given twice with its last value.
Json formFields(const QByteArray &bytes)
{
    Json form = Json::object();
    record::MemberIndex fields;
    const QUrlQuery query(QString::fromUtf8(bytes));
    for (const auto &[key, value] : query.queryItems(QUrl::FullyDecoded))
        fields.set(form, key.toStdString(), value.toStdString());
    return form;
}

} // namespace

Json parseRequestBody(const QByteArray &bytes)
{
    if (bytes.trimmed().isEmpty())
        return Json::object();
    try {
        Json root = record::readJsonTree(std::string_view(bytes.constData(), bytes.size()));
        if (root.is_object())
            return root;
    } catch (const Json::parse_error &) {
    }
    // Form bodies are accepted too, as the panel does.
    return formFields(bytes);
}
