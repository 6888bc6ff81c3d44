#pragma once

#include "models/record/codec.h"

#include <QString>

#include <memory>

namespace record {

// A JSON value kept exactly as it was read, held so that a record's header does without the
// JSON library. A default box holds null.
class JsonBox {
public:
    JsonBox();
    JsonBox(const Json &value); // NOLINT(google-explicit-constructor): stands in for the value
    JsonBox(Json &&value);      // NOLINT(google-explicit-constructor): takes the value over
    JsonBox(const JsonBox &other);
    JsonBox(JsonBox &&other) noexcept;
    JsonBox &operator=(const JsonBox &other);
    JsonBox &operator=(JsonBox &&other) noexcept;
    ~JsonBox();

    // A box holding an empty object.
    static JsonBox emptyObject();

    const Json &value() const;

    bool operator==(const JsonBox &other) const;
    friend bool operator==(const JsonBox &box, const Json &value);

private:
    std::unique_ptr<Json> m_value; // null only after a move
};

// Its compact JSON text, in string forms.
QString recordText(const JsonBox &box);

template <> struct Codec<JsonBox> {
    static void read(JsonValue v, JsonBox &out);
    static void write(JsonWriter &w, const JsonBox &v);
};

} // namespace record
