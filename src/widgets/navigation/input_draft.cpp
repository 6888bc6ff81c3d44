#include "widgets/navigation/input_draft.h"

#include "widgets/navigation/input_drafts.h"

InputDraft::InputDraft(QObject *parent)
    : QObject(parent)
    , m_drafts(InputDrafts::instance())
{
    connect(m_drafts, &InputDrafts::keepRequested, this, &InputDraft::keep);
}

void InputDraft::componentComplete()
{
    if (!m_drafts || m_key.isEmpty())
        return;
    const QVariantMap kept = m_drafts->take(m_key);
    // Once the whole page is complete, so that its own start-up (a text it is opened with)
    // does not overwrite what comes back.
    if (!kept.isEmpty())
        QMetaObject::invokeMethod(
            this, [this, kept] { emit restored(kept); }, Qt::QueuedConnection);
}

void InputDraft::keep()
{
    if (m_held && m_drafts)
        m_drafts->keep(m_key, m_fields);
}
