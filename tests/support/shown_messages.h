#pragma once

#include "common/desktop/app_navigator.h"
#include "state/state.h"

#include <QStringList>

// The message dialogs a state asks for while this lives, kept as "title: message" and
// answered at once instead of shown.
class ShownMessages {
public:
    // `state` must outlive this.
    explicit ShownMessages(GlobalState &state)
        : m_state(state)
    {
        m_state.setNavigator(&m_navigator);
        QObject::connect(&m_navigator, &AppNavigator::messageRequested, &m_navigator,
                         [this](int requestId, const QString &message, const QString &title) {
                             texts << title + QStringLiteral(": ") + message;
                             m_navigator.finish(requestId);
                         });
    }
    ~ShownMessages() { m_state.setNavigator(nullptr); }
    ShownMessages(const ShownMessages &) = delete;
    ShownMessages &operator=(const ShownMessages &) = delete;

    QStringList texts;

private:
    GlobalState &m_state;
    AppNavigator m_navigator;
};
