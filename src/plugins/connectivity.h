#pragma once

#include <QList>
#include <QObject>
#include <QString>

// One kind of network the machine is connected through.
enum class ConnectivityResult { bluetooth, wifi, ethernet, mobile, none, vpn, other };

using ConnectivityList = QList<ConnectivityResult>;

QString connectivityName(ConnectivityResult result);

// The platform's connectivity: reports the list of current connection kinds whenever the
// platform says it changed. Consecutive equal lists may be reported; listeners fold them.
class Connectivity : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

signals:
    void connectivityChanged(const ConnectivityList &results);
};

// Passes on a list only when it differs element by element from the one passed before.
class DistinctConnectivity {
public:
    bool isNew(const ConnectivityList &results)
    {
        if (m_seen && m_last == results)
            return false;
        m_seen = true;
        m_last = results;
        return true;
    }

private:
    bool m_seen = false;
    ConnectivityList m_last;
};
