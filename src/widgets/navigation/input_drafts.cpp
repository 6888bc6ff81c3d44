/*
 * Holds form drafts by key for one account across a forced session end. keepAll() asks the forms
 * to store their fields through keep(), resume() opens the store for the account that comes back,
 * and take() hands each draft out once.
 */
#include "widgets/navigation/input_drafts.h"

#include <QQmlEngine>

InputDrafts::InputDrafts(QObject *parent)
    : QObject(parent)
{
}

InputDrafts *InputDrafts::instance()
{
    // Lives as long as the process; QML never takes ownership of it.
    static auto *drafts = new InputDrafts(nullptr);
    return drafts;
}

InputDrafts *InputDrafts::create(QQmlEngine *, QJSEngine *)
{
    InputDrafts *drafts = instance();
    QQmlEngine::setObjectOwnership(drafts, QQmlEngine::CppOwnership);
    return drafts;
}

bool InputDrafts::isAccount(const QString &account) const
{
    const QString trimmed = account.trimmed();
    // Surrounding spaces and letter case are ignored; a blank account matches nothing, so both
    // callers then clear the drafts.
    return !trimmed.isEmpty() && trimmed.compare(m_account, Qt::CaseInsensitive) == 0;
}

void InputDrafts::keepAll(const QString &account)
{
    // Drafts of an earlier forced end of the same session stay beside the new ones.
    if (!isAccount(account))
        m_drafts.clear();
    m_account = account.trimmed();
    m_resumed = false;
    // Emitted last, because forms answer by calling keep() and an earlier clear must not wipe
    // their drafts.
    emit keepRequested();
}

void InputDrafts::resume(const QString &account)
{
    if (!isAccount(account))
        m_drafts.clear();
    m_account = account.trimmed();
    m_resumed = true;
}

void InputDrafts::keep(const QString &key, const QVariantMap &fields)
{
    if (!key.isEmpty() && !fields.isEmpty())
        m_drafts[key] = fields;
}

QVariantMap InputDrafts::take(const QString &key)
{
    // Until resume() runs, drafts stay stored and cannot be taken.
    if (!m_resumed)
        return {};
    const auto found = m_drafts.find(key);
    if (found == m_drafts.end())
        return {};
    QVariantMap fields = std::move(found->second);
    m_drafts.erase(found);
    return fields;
}
