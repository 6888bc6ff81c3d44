#pragma once

#include "views/dashboard/status_poller.h"

#include <QtQml/qqmlregistration.h>

// The connections card: how many connections the core holds, asked every two seconds.
class ConnectionsCountModel : public StatusPoller {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    explicit ConnectionsCountModel(QObject *parent = nullptr);

    int count() const { return m_count; }

signals:
    void countChanged();

protected:
    QCoro::Task<> request(StatusSource &source) override;

private:
    int m_count = 0;
};
