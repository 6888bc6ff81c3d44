#pragma once

#include "views/panel_page/panel_load.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// What a panel page that loads its content shares: whether a load runs, the text of the last
// load's failure, and the page's short notices. The newest load decides (PanelLoad).
class PanelPageModel : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(bool loading READ loading NOTIFY stateChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY stateChanged)

public:
    explicit PanelPageModel(QObject *parent = nullptr);

    bool loading() const { return m_load.loading(); }
    QString errorText() const { return m_load.errorText(); }

signals:
    void stateChanged();
    // A short text to show at the bottom of the page (the failure of a call).
    void notice(const QString &text);

protected:
    // A load begins: the page is loading and shows no failure. Answers the load's number.
    quint64 beginLoad();
    // The load numbered `load` is still the newest one.
    bool isNewest(quint64 load) const { return m_load.isNewest(load); }
    // The newest load ended, with the text of its failure or with none.
    void endLoad(const QString &errorText = {});

private:
    PanelLoad m_load;
};
