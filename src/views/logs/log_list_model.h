#pragma once

#include "models/log.h"
#include "widgets/lists/row_list_model.h"

#include <QColor>
#include <QtQml/qqmlregistration.h>

// The lines the logs page shows, oldest first, with the texts and the colour of each row.
class LogListModel : public RowListModel<Log> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("LogListModel comes from LogsViewModel")

public:
    enum Role { PayloadRole = Qt::UserRole + 1, LevelRole, DateTimeRole, LevelColorRole, RowsRole };
    Q_ENUM(Role)

    explicit LogListModel(QObject *parent = nullptr);

    // The colour of a level's text; transparent for info, which takes the default colour.
    static QColor levelColor(LogLevel level);

    void setLines(std::vector<Log> lines) { syncSliding(std::move(lines)); }

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // What a row asks of its page, told on by the signals below (a row reaches its model
    // through the role "rows").
    Q_INVOKABLE void requestKeyword(const QString &keyword) { emit keywordRequested(keyword); }
    Q_INVOKABLE void requestOpen(int row) { emit openRequested(row); }

signals:
    void keywordRequested(const QString &keyword);
    void openRequested(int row);
};
