#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QQuickItem;

// Names a text field that may hold a secret for a screen reader. Qt Quick reads no name of a
// field in password mode, whatever `Accessible.name` says, and gives the typed text as its
// value; a field with `SecretField.label` set is read by that label instead, with its text
// only as the screen shows it (masked while hidden). An empty label leaves the field to Qt
// Quick's own reading.
class SecretField : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("SecretField is only available as an attached property.")
    QML_ATTACHED(SecretField)
    Q_PROPERTY(QString label READ label WRITE setLabel NOTIFY labelChanged)

public:
    explicit SecretField(QObject *object);

    static SecretField *qmlAttachedProperties(QObject *object);
    // The attached object of `item`, or null when it has none.
    static SecretField *of(const QObject *item);

    QString label() const { return m_label; }
    void setLabel(const QString &label);

signals:
    void labelChanged();

private:
    QPointer<QQuickItem> m_item;
    QString m_label;
};
