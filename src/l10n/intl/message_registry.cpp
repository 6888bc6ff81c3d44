/*
 * Binds message catalogues to locale names and reads texts from them. initializeMessages() fills
 * m_bound, setCurrentLocaleName() picks the name, and lookup() goes through currentCatalogue() to
 * the message. LocaleName::resolve() serves loading and reading alike, with a different test for
 * each: names that have a catalogue when loading, names already bound when reading.
 */
#include "l10n/intl/message_registry.h"

#include "l10n/intl/locale_name.h"

MessageRegistry &MessageRegistry::instance()
{
    static MessageRegistry registry;
    return registry;
}

const MessageLookup *MessageRegistry::findExact(const QString &localeName)
{
    return MessageLookup::forLocale(localeName);
}

bool MessageRegistry::messagesExistFor(const QString &localeName)
{
    return findExact(localeName) != nullptr;
}

const MessageLookup *MessageRegistry::findGeneratedMessagesFor(const QString &localeName)
{
    const auto actual = LocaleName::resolve(localeName, &MessageRegistry::messagesExistFor);
    return actual ? findExact(*actual) : nullptr;
}

bool MessageRegistry::initializeMessages(const QString &localeName)
{
    const auto hasLoader = [](const QString &name) {
        return MessageLookup::localeNames().contains(name);
    };
    const auto resolved = LocaleName::resolve(localeName, hasLoader);
    if (!resolved)
        return false;
    // Created only after the name has resolved, so a failed load leaves hasBoundCatalogues() as it
    // was.
    if (!m_bound)
        m_bound.emplace();
    if (m_bound->contains(*resolved))
        return true;
    const auto canonical = LocaleName::canonicalized(*resolved);
    if (const auto *catalogue = findGeneratedMessagesFor(canonical)) {
        // Bound under both spellings, so that currentCatalogue() finds it by either; when the two
        // are equal the second insert merely repeats the first.
        m_bound->insert(*resolved, catalogue);
        m_bound->insert(canonical, catalogue);
    }
    return true;
}

const MessageLookup *MessageRegistry::currentCatalogue() const
{
    if (!m_bound)
        return nullptr;
    const auto name = m_currentLocaleName.isEmpty() ? QStringLiteral("en_US") : m_currentLocaleName;
    // A name that resolves to nothing is tried as it stands, and value() then gives null, which
    // lookup() answers with the default text.
    const auto resolved = LocaleName::resolve(name, [this](const QString &candidate) {
                              return m_bound->contains(candidate);
                          }).value_or(name);
    return m_bound->value(resolved, nullptr);
}

QString MessageRegistry::lookup(const QString &defaultText, const QString &key,
                                const QStringList &arguments)
{
    if (m_currentLocaleName.isEmpty())
        m_currentLocaleName = QStringLiteral("en_US");
    const auto *catalogue = currentCatalogue();
    if (!catalogue)
        return defaultText;
    const auto *message = catalogue->message(key.isEmpty() ? defaultText : key);
    if (!message)
        return defaultText;
    return message->format(arguments);
}

QStringList MessageRegistry::boundNames() const
{
    return m_bound ? m_bound->keys() : QStringList();
}
