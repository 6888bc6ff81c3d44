#pragma once

#include "ostrel_panel/api/panel_api_error.h"
#include "views/panel_page/panel_call.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <exception>

// What a panel page that sends a form shares: whether a request runs (one at a time), the text
// of the form's error, and the page's short notices.
class PanelFormModel : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY errorTextChanged)

public:
    explicit PanelFormModel(QObject *parent = nullptr);

    bool busy() const { return m_busy; }
    QString errorText() const { return m_errorText; }

signals:
    void busyChanged();
    void errorTextChanged();
    // A short text to show at the bottom of the page.
    void notice(const QString &text);

protected:
    void setBusy(bool busy);
    void setErrorText(const QString &text);
    // Awaits the request the form is busy with: once it ends the form is no longer busy and a
    // failure shows as the form's error text. Answers true only when the request went through
    // and the form still exists. The call is taken by reference: it must outlive the task.
    template <typename Call> QCoro::Task<bool> finishRequest(const Call &call)
    {
        QPointer<PanelFormModel> self(this);
        const PanelCallOutcome outcome = co_await awaitPanelCall(call);
        if (!self)
            co_return false;
        setBusy(false);
        if (outcome.failure)
            setErrorText(formatPanelApiError(outcome.failure));
        co_return !outcome.failure;
    }

private:
    bool m_busy = false;
    QString m_errorText;
};
