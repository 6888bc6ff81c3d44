#pragma once

#include "views/account/panel_pages_api.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The traffic page: the user's traffic days with the charged total of each. Without a user it
// asks nothing; reload() (also at start) asks the panel again.
class TrafficViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(PanelPagesApi *api MEMBER m_api NOTIFY apiChanged)
    Q_PROPERTY(bool hasUser MEMBER m_hasUser NOTIFY apiChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY stateChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY stateChanged)
    // Each record: title (its day and time), subtitle (up, down, total and rate).
    Q_PROPERTY(QVariantList logs READ logs NOTIFY stateChanged)
    Q_PROPERTY(QString countText READ countText NOTIFY stateChanged)

public:
    explicit TrafficViewModel(QObject *parent = nullptr);

    bool loading() const { return m_loading; }
    QString errorText() const { return m_errorText; }
    QVariantList logs() const;
    QString countText() const;

    Q_INVOKABLE void reload();

signals:
    void apiChanged();
    void stateChanged();

private:
    QCoro::Task<> load();

    QPointer<PanelPagesApi> m_api;
    bool m_hasUser = false;
    bool m_loading = true;
    QString m_errorText;
    std::vector<TrafficLog> m_logs;
    quint64 m_generation = 0;
};
