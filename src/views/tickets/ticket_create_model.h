#pragma once

#include "views/panel_page/form_input.h"
#include "views/panel_page/panel_form_model.h"
#include "views/tickets/tickets_api.h"
#include "widgets/navigation/snack_messenger.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

// The new-ticket form: subject, priority and description, checked on submit only. A created
// ticket ends the page with true.
class TicketCreateModel : public PanelFormModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString subject MEMBER m_subject NOTIFY subjectChanged)
    Q_PROPERTY(QString description MEMBER m_description NOTIFY descriptionChanged)
    // Something typed that leaving the page would lose.
    Q_PROPERTY(bool hasInput READ hasInput NOTIFY inputChanged)
    Q_PROPERTY(int level READ level WRITE setLevel NOTIFY levelChanged)
    Q_PROPERTY(QStringList levelTexts READ levelTexts CONSTANT)
    Q_PROPERTY(QString subjectError READ subjectError NOTIFY errorsChanged)
    Q_PROPERTY(QString descriptionError READ descriptionError NOTIFY errorsChanged)
    Q_PROPERTY(SnackMessenger *messenger MEMBER m_messenger NOTIFY messengerChanged)

public:
    explicit TicketCreateModel(QObject *parent = nullptr);

    void setApi(TicketsApi *api) { m_api = api; }

    int level() const { return m_level; }
    // A level outside the choices sets 0.
    void setLevel(int level);
    static QStringList levelTexts();
    QString subjectError() const { return m_subjectError; }
    QString descriptionError() const { return m_descriptionError; }
    bool hasInput() const { return FormInput::anyTyped({m_subject, m_description}); }

    Q_INVOKABLE void submit();

signals:
    void subjectChanged();
    void descriptionChanged();
    void inputChanged();
    void levelChanged();
    void errorsChanged();
    void messengerChanged();
    // The ticket was created: the page closes with true.
    void created();

private:
    QCoro::Task<> runSubmit(QString subject, QString description, int level);
    void notify(const QString &text) const;

    QPointer<TicketsApi> m_api;
    QPointer<SnackMessenger> m_messenger;
    QString m_subject;
    QString m_description;
    int m_level = 0;
    QString m_subjectError;
    QString m_descriptionError;
};
