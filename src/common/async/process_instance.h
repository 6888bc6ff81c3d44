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

// The process's instance of a service that QML reaches as a singleton. A class derives from
// ProcessInstance<Itself>: the application sets its object before QML loads, and the class's
// QML factory `create()` hands it out, or a standalone object of the engine's when none was set
// (the gallery, component tests).
//
// The slot only watches the object: the application owns it, and the slot forgets it when it is
// deleted. Nothing here deletes anything. Reading the slot is for the class itself; a class
// whose users need it makes processInstance() public with a using-declaration.
template <typename T> class ProcessInstance {
public:
    static void setProcessInstance(T *instance) { slot() = instance; }

protected:
    static T *processInstance() { return slot(); }

    // For create(): the process's instance, else `makeStandalone(engine)`, which gives an
    // object the engine owns as its parent. Either way QML never takes the object over.
    // `Engine` is QQmlEngine, named by the caller, so this header needs nothing of Qt Qml.
    template <typename Engine, typename MakeStandalone>
    static T *qmlInstance(Engine *engine, MakeStandalone &&makeStandalone)
    {
        T *instance = slot();
        if (!instance)
            instance = makeStandalone(engine);
        Engine::setObjectOwnership(instance, Engine::CppOwnership);
        return instance;
    }

private:
    static QPointer<T> &slot()
    {
        static QPointer<T> instance;
        return instance;
    }
};
