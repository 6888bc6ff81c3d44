#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <set>

class AppSecureStore;

// Tells the user what the credential store keeps across a restart: once per kind of secret
// given in this run that it holds for the run only (the login, the WebDAV password), and what
// it kept after all when the system's store took them later; a logout that cannot be kept
// (and what to do about it), and that it is kept once it is. At the start, what the last run
// could not keep without having said so; and, from the start on, that the record of changes
// cannot be written (naming it when something else stands at its name).
class SecretNotices : public QObject {
    Q_OBJECT

public:
    using Show = std::function<void(const QString &text)>;

    SecretNotices(AppSecureStore &store, Show show, QObject *parent = nullptr);

    // The notice for a secret under `key` that is kept for this run only.
    static QString notRememberedText(const QString &key);
    // The notices for the secrets under `keys`, kept after all.
    static QStringList rememberedAfterAllTexts(const QStringList &keys);
    // The notices for what the last run could not keep: the secrets under `keys`, or every
    // secret when its record could not be read.
    static QStringList notKeptLastRunTexts(const QStringList &keys, bool recordUnreadable);
    // Why the store's record cannot be written, and why a logout cannot be kept for it.
    static QString recordNotWrittenText(const AppSecureStore &store);
    static QString logoutNotKeptText(const AppSecureStore &store);

private:
    Show m_show;
    // The texts shown since the store was last taken back.
    std::set<QString> m_told;
};
