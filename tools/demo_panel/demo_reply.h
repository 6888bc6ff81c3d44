#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <nlohmann/json_fwd.hpp>

// One answer of the demo panel.
struct DemoReply {
    int status = 200;
    QByteArray contentType = "application/json";
    QByteArray body;
    QList<QPair<QByteArray, QByteArray>> headers;

    static DemoReply json(int status, const nlohmann::ordered_json &value);
    // 200 with {"data": payload}.
    static DemoReply data(const nlohmann::ordered_json &payload);
    // A refusal the way the panel words it: {"message": text}.
    static DemoReply refuse(int status, const QString &message);
    // A form validation failure: 422 with the field's error text.
    static DemoReply invalid(const char *field, const QString &message);
    static DemoReply text(int status, const QByteArray &contentType, const QByteArray &body);
};
