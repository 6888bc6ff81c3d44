#pragma once

#include <QCoreApplication>
#include <QPointer>

// The process-wide instance of a QObject service, made on first use as a child of the
// application object so that it goes away with it (and its timers with the event loop).
template <typename T> T &processInstance()
{
    static QPointer<T> instance;
    if (instance.isNull())
        instance = new T(QCoreApplication::instance());
    return *instance;
}
