#pragma once

#include "cells/value_cell.h"
#include "common/async/process_instance.h"
#include "models/hot_key_action.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <vector>

class QJSEngine;
class QQmlEngine;

// What the hotkeys page uses of the application: the stored bindings, the controller's
// update of one binding and the message dialog. Without services it keeps bindings of its own
// (the gallery).
//
// QML sees the process's instance as the singleton `HotKeysSource`.
class HotKeysSource : public QObject, public ProcessInstance<HotKeysSource> {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    struct Services {
        // Must outlive the source.
        ValueCell<std::vector<HotKeyAction>> *bindings = nullptr;
        // Replaces the binding of the same action, or appends it.
        std::function<void(HotKeyAction binding)> update;
        // A "Tip" message; nobody waits for it.
        std::function<void(QString message)> showMessage;
    };

    explicit HotKeysSource(Services services, QObject *parent = nullptr);
    ~HotKeysSource() override;

    // The process's instance (C++ ownership); an engine without one gets an idle one.
    static HotKeysSource *create(QQmlEngine *engine, QJSEngine *);

    ValueCell<std::vector<HotKeyAction>> &bindings() const { return *m_services.bindings; }
    void update(const HotKeyAction &binding) const;
    void showMessage(const QString &message) const;

private:
    struct Standalone;
    std::unique_ptr<Standalone> m_standalone;
    Services m_services;
};
