#pragma once

#include "views/account/panel_pages_api.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The node status page: every node with its flag, state, rate, first tag and last check, and
// the counts. Starts loading; reload() (also at start) asks the panel again, and a failure
// empties the list and shows its text.
class NodesViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(PanelPagesApi *api MEMBER m_api NOTIFY apiChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY stateChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY stateChanged)
    // Each node: name, flag, online, rateText ("倍率: x1.0"), tag, tagColor, checkText.
    Q_PROPERTY(QVariantList nodes READ nodes NOTIFY stateChanged)
    Q_PROPERTY(QString totalText READ totalText NOTIFY stateChanged)
    Q_PROPERTY(QString onlineText READ onlineText NOTIFY stateChanged)
    Q_PROPERTY(QString offlineText READ offlineText NOTIFY stateChanged)

public:
    explicit NodesViewModel(QObject *parent = nullptr);

    bool loading() const { return m_loading; }
    QString errorText() const { return m_errorText; }
    QVariantList nodes() const;
    QString totalText() const;
    QString onlineText() const;
    QString offlineText() const;

    Q_INVOKABLE void reload();

signals:
    void apiChanged();
    void stateChanged();

private:
    QCoro::Task<> load();

    QPointer<PanelPagesApi> m_api;
    bool m_loading = true;
    QString m_errorText;
    std::vector<ServerNode> m_nodes;
    quint64 m_generation = 0;
};
