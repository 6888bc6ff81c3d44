#pragma once

#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <map>

class QQmlEngine;
class QJSEngine;

// What the user had typed in the forms still open when their session ended by force (the
// panel refused the token): kept in memory for the run, never written anywhere, and given
// back form by form once the same account has logged in again. A login as another account
// drops them. Each form keeps and takes its own through an InputDraft.
class InputDrafts : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    // Not default-constructible, so that QML takes the process instance from create().
    explicit InputDrafts(QObject *parent);
    static InputDrafts *instance();
    static InputDrafts *create(QQmlEngine *, QJSEngine *);

    // The session of `account` ended by force: every open form keeps what it holds
    // (keepRequested). An empty account is nobody's: its drafts never come back.
    void keepAll(const QString &account);
    // A session of `account` began: its drafts come back as their forms open; another
    // account's are dropped.
    void resume(const QString &account);
    // A form's draft under its key, while keepRequested is handled.
    void keep(const QString &key, const QVariantMap &fields);
    // The draft kept under `key`, once, while the session it was kept for runs; else empty.
    QVariantMap take(const QString &key);
    bool isEmpty() const { return m_drafts.empty(); }

signals:
    void keepRequested();

private:
    bool isAccount(const QString &account) const;

    std::map<QString, QVariantMap> m_drafts;
    QString m_account;
    bool m_resumed = false;
};
