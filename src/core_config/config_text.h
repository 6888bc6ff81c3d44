#pragma once

#include "models/record/json_value.h"

#include <QByteArray>

#include <QCoro/QCoroTask>

#include <memory>
#include <vector>

class QIODevice;

// A configuration as the script runner reads it: the compact JSON text of an object, made
// member by member on worker threads, with the JSON values and bytes it holds. Two texts of
// equal configurations are equal.
class ConfigText {
public:
    // The text of `config`, an object.
    static QCoro::Task<ConfigText> of(std::shared_ptr<const Json> config);

    // Writes the object's text; the device takes the chunks without copying them.
    void writeTo(QIODevice &device) const;
    // Its JSON values: the object and every value inside it.
    qint64 values() const { return m_values; }
    qint64 bytes() const { return m_bytes; }

    bool operator==(const ConfigText &other) const;

private:
    // One member, "key":value, in chunks.
    struct Member {
        std::vector<QByteArray> chunks;
        qint64 bytes = 0;
        qint64 values = 0;
    };

    std::vector<std::shared_ptr<const Member>> m_members;
    qint64 m_values = 1;
    qint64 m_bytes = 2;
};
