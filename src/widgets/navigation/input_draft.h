#pragma once

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class InputDrafts;

// One form's part in InputDrafts: when the session ends by force while the form holds input
// (`held`), its `fields` are kept under `key`; when the form opens again in the same
// account's next session, `restored` gives them back, once, right after the page is complete.
class InputDraft : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(QString key MEMBER m_key NOTIFY keyChanged)
    Q_PROPERTY(QVariantMap fields MEMBER m_fields NOTIFY fieldsChanged)
    Q_PROPERTY(bool held MEMBER m_held NOTIFY heldChanged)

public:
    // Keeps in and takes from the process's drafts.
    explicit InputDraft(QObject *parent = nullptr);

    void classBegin() override {}
    void componentComplete() override;

signals:
    void keyChanged();
    void fieldsChanged();
    void heldChanged();
    void restored(const QVariantMap &fields);

private:
    void keep();

    QPointer<InputDrafts> m_drafts;
    QString m_key;
    QVariantMap m_fields;
    bool m_held = false;
};
