#pragma once

#include "models/traffic_value.h"
#include "views/dashboard/status_poller.h"

#include <QString>
#include <QtQml/qqmlregistration.h>

// The memory card: the core's memory use as value and unit, asked every two seconds. A new
// card shows the last good reading its dashboard context keeps as soon as it is given the
// context, and asks again after the usual wait, or at once when there has been none; a
// reading below one byte is ignored.
class MemoryInfoModel : public StatusPoller {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString value READ value NOTIFY readingChanged)
    Q_PROPERTY(QString unit READ unit NOTIFY readingChanged)

public:
    explicit MemoryInfoModel(QObject *parent = nullptr);

    QString value() const { return m_reading.showValue(); }
    QString unit() const { return m_reading.showUnit(); }
    TrafficValue reading() const { return m_reading; }

    // Takes a reading; false (nothing changes) for one below one byte.
    bool apply(qint64 bytes);

signals:
    void readingChanged();

protected:
    bool pollsAtOnce() const override;
    QCoro::Task<> request(StatusSource &source) override;

private:
    void show(TrafficValue reading);

    TrafficValue m_reading;
};
