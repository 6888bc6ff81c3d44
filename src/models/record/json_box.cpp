/*
 * Holds each JSON value on the heap behind a unique pointer, so copies are deep and moves only
 * pass the pointer on. Reads go through value(), which gives a shared null for a moved-from box,
 * so copying, comparing, printing and writing one still work.
 */
#include "models/record/json_box.h"

#include <nlohmann/json.hpp>

namespace record {

namespace {
const Json &nullJson()
{
    static const Json null;
    return null;
}
} // namespace

JsonBox::JsonBox()
    : m_value(std::make_unique<Json>())
{
}

JsonBox::JsonBox(const Json &value)
    : m_value(std::make_unique<Json>(value))
{
}

JsonBox::JsonBox(Json &&value)
    : m_value(std::make_unique<Json>(std::move(value)))
{
}

JsonBox::JsonBox(const JsonBox &other)
    : m_value(std::make_unique<Json>(other.value()))
{
}

JsonBox::JsonBox(JsonBox &&other) noexcept = default;

JsonBox &JsonBox::operator=(const JsonBox &other)
{
    // The new copy is built before the old value is released, so a failed allocation leaves this
    // box as it was.
    if (this != &other)
        m_value = std::make_unique<Json>(other.value());
    return *this;
}

JsonBox &JsonBox::operator=(JsonBox &&other) noexcept = default;

JsonBox::~JsonBox() = default;

JsonBox JsonBox::emptyObject()
{
    return JsonBox(Json::object());
}

const Json &JsonBox::value() const
{
    return m_value ? *m_value : nullJson();
}

bool JsonBox::operator==(const JsonBox &other) const
{
    return value() == other.value();
}

bool operator==(const JsonBox &box, const Json &value)
{
    return box.value() == value;
}

QString recordText(const JsonBox &box)
{
    return QString::fromStdString(box.value().dump());
}

void Codec<JsonBox>::read(JsonValue v, JsonBox &out)
{
    out = JsonBox(v.tree());
}

void Codec<JsonBox>::write(JsonWriter &w, const JsonBox &v)
{
    w.value(v.value());
}

} // namespace record
