#pragma once

#include "views/panel_page/panel_load.h"

#include <QAbstractListModel>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <utility>
#include <vector>

// A panel page whose content is one list: the rows, whether a load runs and the text of the last
// load's failure. The newest load decides (PanelLoad).
class PanelListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(bool loading READ loading NOTIFY stateChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY stateChanged)
    Q_PROPERTY(int count READ count NOTIFY stateChanged)

public:
    explicit PanelListModel(QObject *parent = nullptr);

    bool loading() const { return m_load.loading(); }
    QString errorText() const { return m_load.errorText(); }
    int count() const { return rowCount(); }

signals:
    void stateChanged();

protected:
    // A load begins: the page is loading and shows no failure. Answers the load's number.
    quint64 beginLoad();
    // The load numbered `load` is still the newest one.
    bool isNewest(quint64 load) const { return m_load.isNewest(load); }
    // The newest load ended: its rows replace `rows` (one model reset), then the page shows the
    // text of its failure or none.
    template <typename Row>
    void endLoad(std::vector<Row> &rows, std::vector<Row> loaded, const QString &errorText)
    {
        beginResetModel();
        rows = std::move(loaded);
        endResetModel();
        finishLoad(errorText);
    }

private:
    void finishLoad(const QString &errorText);

    PanelLoad m_load;
};
