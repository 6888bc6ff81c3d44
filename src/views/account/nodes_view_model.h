#pragma once

#include "views/account/account_page_model.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The node status page: every node with its flag, state, rate, first tag and last check, and
// the counts. Starts loading; reload() (also at start) asks the panel again, and a failure
// empties the list and shows its text.
class NodesViewModel : public AccountPageModel {
    Q_OBJECT
    QML_ELEMENT
    // Each node: name, flag, online, rateText ("倍率: x1.0"), tag, tagColor, checkText.
    Q_PROPERTY(QVariantList nodes READ nodes NOTIFY stateChanged)
    Q_PROPERTY(QString totalText READ totalText NOTIFY stateChanged)
    Q_PROPERTY(QString onlineText READ onlineText NOTIFY stateChanged)
    Q_PROPERTY(QString offlineText READ offlineText NOTIFY stateChanged)

public:
    explicit NodesViewModel(QObject *parent = nullptr);

    QVariantList nodes() const;
    QString totalText() const;
    QString onlineText() const;
    QString offlineText() const;

    Q_INVOKABLE void reload();

private:
    QCoro::Task<> load();

    std::vector<ServerNode> m_nodes;
};
