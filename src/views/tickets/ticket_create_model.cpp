/*
 * Checks the new-ticket form and sends it to the panel. submit() validates trimmed copies and
 * starts runSubmit(), which marks the form busy, waits for the panel and reports the outcome. The
 * API and the form may each disappear during that wait, so both are held by QPointer and tested
 * afterwards.
 */
#include "views/tickets/ticket_create_model.h"

#include "common/async/detached_task.h"
#include "ostrel_panel/api/panel_api_error.h"
#include "views/tickets/tickets_api.h"
#include "widgets/navigation/snack_messenger.h"

TicketCreateModel::TicketCreateModel(QObject *parent)
    : PanelFormModel(parent)
{
    // hasInput depends on both fields but has a single notify signal, so each field's signal is
    // passed on to it.
    connect(this, &TicketCreateModel::subjectChanged, this, &TicketCreateModel::inputChanged);
    connect(this, &TicketCreateModel::descriptionChanged, this, &TicketCreateModel::inputChanged);
}

void TicketCreateModel::setLevel(int level)
{
    // The level is an index into levelTexts(): 2 stays 2, while 3 falls back to 0.
    const int value = level >= 0 && level < levelTexts().size() ? level : 0;
    if (m_level == value)
        return;
    m_level = value;
    emit levelChanged();
}

QStringList TicketCreateModel::levelTexts()
{
    return {QStringLiteral("低"), QStringLiteral("中"), QStringLiteral("高")};
}

void TicketCreateModel::submit()
{
    if (busy())
        return;
    const QString subject = m_subject.trimmed();
    const QString description = m_description.trimmed();
    // Both fields are checked before returning, so both messages can show at once and an old one
    // disappears when its field is filled.
    m_subjectError = subject.isEmpty() ? QStringLiteral("请输入主题") : QString();
    m_descriptionError = description.isEmpty() ? QStringLiteral("请描述您的问题") : QString();
    emit errorsChanged();
    if (!m_subjectError.isEmpty() || !m_descriptionError.isEmpty())
        return;
    startDetached(runSubmit(subject, description, m_level), QStringLiteral("[Tickets]"));
}

QCoro::Task<> TicketCreateModel::runSubmit(QString subject, QString description, int level)
{
    QPointer<TicketCreateModel> self(this);
    setBusy(true);
    QPointer<TicketsApi> api = m_api ? m_api.data() : TicketsApi::processInstance();
    QString error;
    bool done = false;
    try {
        co_await api->createTicket(level, description, subject);
        done = true;
    } catch (...) {
        // The text is built inside the handler because std::current_exception() is empty once it
        // has been left.
        error = formatPanelApiError(std::current_exception());
    }
    // The lists follow the panel also when this page is gone by now.
    if (done && api)
        emit api->ticketsChanged();
    if (!self)
        co_return;
    setBusy(false);
    if (done) {
        notify(QStringLiteral("工单已提交"));
        emit created();
    } else {
        notify(error);
    }
}

void TicketCreateModel::notify(const QString &text) const
{
    (m_messenger ? m_messenger.data() : SnackMessenger::instance())->show(text);
}
