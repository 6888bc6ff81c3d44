#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QQuickItem>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class QQuickWindow;

// What the user has typed into the text fields under `scope` (a dialog): a field counts from
// the moment it first takes the focus, with the text it had then, so the text a dialog opens
// with and a reset it makes before the user types are not input. `typed` while any field holds
// a text other than the one it had then. `draft` gives the typed texts by the field's place
// among the scope's fields, leaving out every field that hides its text (a password, a
// secret): a typed password is never kept. `restore` gives a draft back as the user would
// type it, field by field.
class TypedFields : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(QQuickItem *scope READ scope WRITE setScope NOTIFY scopeChanged)
    Q_PROPERTY(bool typed READ typed NOTIFY typedChanged)
    Q_PROPERTY(QVariantMap draft READ draft NOTIFY draftChanged)

public:
    explicit TypedFields(QObject *parent = nullptr);

    QQuickItem *scope() const { return m_scope; }
    void setScope(QQuickItem *scope);
    bool typed() const { return m_typed; }
    QVariantMap draft() const { return m_draft; }

    Q_INVOKABLE void restore(const QVariantMap &fields);

    void classBegin() override {}
    void componentComplete() override;

    // Whether `item` is a field the user types into (not read-only).
    static bool isField(const QQuickItem *item);
    // Whether `item` hides its text (a password, a secret field).
    static bool hidesText(const QQuickItem *item);

signals:
    void scopeChanged();
    void typedChanged();
    void draftChanged();

private slots:
    void update();

private:
    struct Field {
        QPointer<QQuickItem> item;
        QString before;
    };

    void watchWindow();
    void focusMoved();
    void track(QQuickItem *item);
    QList<QQuickItem *> fields() const;

    QPointer<QQuickItem> m_scope;
    QPointer<QQuickWindow> m_window;
    QMetaObject::Connection m_windowWatch;
    QMetaObject::Connection m_focusWatch;
    QList<Field> m_fields;
    QVariantMap m_draft;
    bool m_typed = false;
    bool m_complete = false;
};
