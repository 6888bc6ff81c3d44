#pragma once

#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <optional>

// One node of the panel's status list.
struct ServerNode {
    QStringList tags;
    double rate = 1.0;
    QString name;
    bool isOnline = false;
    std::optional<qint64> lastCheckAt;

    bool operator==(const ServerNode &) const = default;
    QString toString() const;
};

ServerNode serverNodeFromJson(const nlohmann::ordered_json &json);
