#pragma once

#include "l10n/intl/message_lookup.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

// Binds locale names to catalogues and answers every lookup of a message in the current
// locale. Until the first successful initializeMessages() it answers every lookup with the
// default text; bound catalogues stay bound for the life of the registry.
class MessageRegistry {
public:
    // The registry that the application's texts are read through.
    static MessageRegistry &instance();

    // Binds the catalogue that localeName resolves to. False, and nothing bound, when no
    // catalogue exists for the name.
    bool initializeMessages(const QString &localeName);

    // The catalogue named exactly localeName, else null.
    static const MessageLookup *findExact(const QString &localeName);
    static bool messagesExistFor(const QString &localeName);
    // The catalogue that localeName resolves to, else null.
    static const MessageLookup *findGeneratedMessagesFor(const QString &localeName);

    // Empty until the first load; a lookup that finds it empty makes it "en_US".
    const QString &currentLocaleName() const { return m_currentLocaleName; }
    void setCurrentLocaleName(const QString &localeName) { m_currentLocaleName = localeName; }

    // The text of key in the current locale: defaultText while nothing is bound, when the
    // current locale has no catalogue or its catalogue lacks the key; an empty key looks up
    // defaultText itself. Throws MessageArgumentError when the number of arguments does not
    // fit the message.
    QString lookup(const QString &defaultText, const QString &key, const QStringList &arguments);

    // The catalogue that the current locale name resolves to among the bound ones, or null.
    const MessageLookup *currentCatalogue() const;

    bool hasBoundCatalogues() const { return m_bound.has_value(); }
    // The names under which catalogues are bound (a catalogue may be bound under two).
    QStringList boundNames() const;

private:
    std::optional<QHash<QString, const MessageLookup *>> m_bound;
    QString m_currentLocaleName;
};
