#pragma once

#include "state/message_manager.h"
#include "state/state.h"
#include "state/update_loop.h"

#include <QObject>
#include <QtQml/qqml.h>

// The process's GlobalState as the QML singleton `GlobalState`, with the types its
// properties hold.
struct GlobalStateForeign {
    Q_GADGET
    QML_FOREIGN(GlobalState)
    QML_NAMED_ELEMENT(GlobalState)
    QML_SINGLETON

public:
    static GlobalState *create(QQmlEngine *engine, QJSEngine *js)
    {
        return GlobalState::create(engine, js);
    }
};

struct MessageManagerForeign {
    Q_GADGET
    QML_FOREIGN(MessageManager)
    QML_ANONYMOUS
};

struct UpdateLoopForeign {
    Q_GADGET
    QML_FOREIGN(UpdateLoop)
    QML_ANONYMOUS
};
