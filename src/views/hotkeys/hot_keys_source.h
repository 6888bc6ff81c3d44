#pragma once

#include "cells/value_cell.h"
#include "common/async/process_instance.h"
#include "models/hot_key_action.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <vector>

class QJSEngine;
class QQmlEngine;
class ScreenContext;

// What the hotkeys page uses of the application, through the screen context: the stored
// bindings, the controller's hot-key bindings that change one and the message dialog.
//
// QML sees the process's instance as the singleton `HotKeysSource`; an engine without one
// (the gallery, screen tests) gets an instance of its own over the process's screen context.
class HotKeysSource : public QObject, public ProcessInstance<HotKeysSource> {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    // The context must outlive the source.
    explicit HotKeysSource(ScreenContext &context, QObject *parent = nullptr);
    ~HotKeysSource() override;

    static HotKeysSource *create(QQmlEngine *engine, QJSEngine *);

    ValueCell<std::vector<HotKeyAction>> &bindings() const;
    // Replaces the binding of the same action, or appends it.
    void update(const HotKeyAction &binding) const;
    // A "Tip" message; nobody waits for it.
    void showMessage(const QString &message) const;

private:
    ScreenContext &m_context;
};
