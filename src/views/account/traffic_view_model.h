#pragma once

#include "views/account/account_page_model.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The traffic page: the user's traffic days with the charged total of each. Without a user it
// asks nothing; reload() (also at start) asks the panel again.
class TrafficViewModel : public AccountPageModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool hasUser MEMBER m_hasUser NOTIFY apiChanged)
    // Each record: title (its day and time), subtitle (up, down, total and rate).
    Q_PROPERTY(QVariantList logs READ logs NOTIFY stateChanged)
    Q_PROPERTY(QString countText READ countText NOTIFY stateChanged)

public:
    explicit TrafficViewModel(QObject *parent = nullptr);

    QVariantList logs() const;
    QString countText() const;

    Q_INVOKABLE void reload();

private:
    QCoro::Task<> load();

    bool m_hasUser = false;
    std::vector<TrafficLog> m_logs;
};
