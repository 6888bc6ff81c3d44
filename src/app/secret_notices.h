#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <set>

class AppSecureStore;

// Tells the user what the credential store keeps across a restart: once per kind of secret
// given in this run that it holds for the run only (the login, the WebDAV password), and once
// more when the system's store took them after all.
class SecretNotices : public QObject {
    Q_OBJECT

public:
    using Show = std::function<void(const QString &text)>;

    SecretNotices(AppSecureStore &store, Show show, QObject *parent = nullptr);

private:
    // The notice for a secret under `key` that is kept for this run only.
    static QString textFor(const QString &key);

    Show m_show;
    // The texts shown since the store was last taken back.
    std::set<QString> m_told;
};
