#pragma once

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

class Navigator;

// Raises the application-wide back block while it exists and is `active`. Raising and
// releasing run after the current frame's work, never while a view is being built or torn
// down; each hold counts once, so two holds keep the block until both are gone.
class BackBlockHold : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)

public:
    explicit BackBlockHold(QObject *parent = nullptr);
    // For tests: a hold on a navigator of their own.
    BackBlockHold(Navigator *navigator, QObject *parent);
    ~BackBlockHold() override;

    bool active() const { return m_active; }
    void setActive(bool active);

    void classBegin() override {}
    void componentComplete() override;

signals:
    void activeChanged();

private:
    void update();

    QPointer<Navigator> m_navigator;
    bool m_active = true;
    bool m_complete = false;
    bool m_raised = false;
};
