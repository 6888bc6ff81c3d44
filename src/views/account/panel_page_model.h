#pragma once

#include "views/account/panel_pages_api.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

// What a panel page that loads its content shares: the panel's interface, whether a load runs,
// the text of the last load's failure, and the page's short notices. The newest load decides:
// a load that ends after a newer one began leaves the page as the newer one leaves it.
class PanelPageModel : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(PanelPagesApi *api MEMBER m_api NOTIFY apiChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY stateChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY stateChanged)

public:
    explicit PanelPageModel(QObject *parent = nullptr);

    bool loading() const { return m_loading; }
    QString errorText() const { return m_errorText; }

signals:
    void apiChanged();
    void stateChanged();
    // A short text to show at the bottom of the page (the failure of a call).
    void notice(const QString &text);

protected:
    // A load begins: the page is loading and shows no failure. Answers the load's number.
    quint64 beginLoad();
    // The load numbered `load` is still the newest one.
    bool isNewest(quint64 load) const { return load == m_loads; }
    // The newest load ended, with the text of its failure or with none.
    void endLoad(const QString &errorText = {});

    QPointer<PanelPagesApi> m_api;

private:
    bool m_loading = true;
    QString m_errorText;
    quint64 m_loads = 0;
};
