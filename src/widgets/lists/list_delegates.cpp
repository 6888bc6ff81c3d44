/*
 * Implements the delegates that need more than stored properties. The switch derives its
 * interactive state from the connections to its changed signal, refreshed on completion and
 * whenever a connection comes or goes. The radio derives its mark from two values and announces it
 * when either changes.
 */
#include "widgets/lists/list_delegates.h"

#include "widgets/inputs/input_validator.h"

#include <QMetaMethod>

Delegate::Delegate(QObject *parent)
    : QObject(parent)
{
}

SwitchDelegate::SwitchDelegate(QObject *parent)
    : Delegate(parent)
{
}

void SwitchDelegate::setValue(bool value)
{
    if (m_value == value)
        return;
    m_value = value;
    emit valueChanged();
}

void SwitchDelegate::componentComplete()
{
    // Handlers written in QML are connected by now.
    updateInteractive();
}

void SwitchDelegate::connectNotify(const QMetaMethod &signal)
{
    if (signal == QMetaMethod::fromSignal(&SwitchDelegate::changed))
        updateInteractive();
}

void SwitchDelegate::disconnectNotify(const QMetaMethod &signal)
{
    // Qt passes an invalid signal when all signals are disconnected at once, which may include
    // changed.
    if (!signal.isValid() || signal == QMetaMethod::fromSignal(&SwitchDelegate::changed))
        updateInteractive();
}

void SwitchDelegate::updateInteractive()
{
    const bool interactive = isSignalConnected(QMetaMethod::fromSignal(&SwitchDelegate::changed));
    if (m_interactive == interactive)
        return;
    m_interactive = interactive;
    emit interactiveChanged();
}

InputDelegate::InputDelegate(QObject *parent)
    : Delegate(parent)
{
}

OptionsDelegate::OptionsDelegate(QObject *parent)
    : Delegate(parent)
{
}

OpenDelegate::OpenDelegate(QObject *parent)
    : Delegate(parent)
{
}

RadioDelegate::RadioDelegate(QObject *parent)
    : Delegate(parent)
{
    // The mark depends on both properties, so each one's signal is forwarded to refresh bindings
    // on checked.
    connect(this, &RadioDelegate::valueChanged, this, &RadioDelegate::checkedChanged);
    connect(this, &RadioDelegate::groupValueChanged, this, &RadioDelegate::checkedChanged);
}

bool RadioDelegate::checked() const
{
    // Two unset QVariants compare equal, so without the validity test a radio with neither value
    // set would appear marked.
    return m_value.isValid() && m_value == m_groupValue;
}
