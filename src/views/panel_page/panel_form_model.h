#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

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

private:
    bool m_busy = false;
    QString m_errorText;
};
