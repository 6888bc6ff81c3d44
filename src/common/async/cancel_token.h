#pragma once

#include <QObject>

// A cancellation handle shared by the caller and the requests started with it: cancelling
// it aborts every request still running, and requests started later fail at once.
class CancelToken : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    void cancel();
    bool isCancelled() const { return m_cancelled; }

signals:
    void cancelled();

private:
    bool m_cancelled = false;
};
