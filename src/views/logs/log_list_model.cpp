/*
 * Supplies the log rows to QML by role, computing the level's name and colour on request from the
 * stored line.
 */
#include "views/logs/log_list_model.h"

LogListModel::LogListModel(QObject *parent)
    : RowListModel<Log>(parent)
{
}

QColor LogListModel::levelColor(LogLevel level)
{
    switch (level) {
    case LogLevel::debug:
        // The values are 0xAARRGGBB; the warning colour's alpha of 0xE6 makes it about 90% opaque.
        return QColor::fromRgba(0xFFBDBDBD);
    case LogLevel::info:
        return Qt::transparent;
    case LogLevel::warning:
        return QColor::fromRgba(0xE6FFA600);
    case LogLevel::error:
        return QColor::fromRgba(0xFFFF5252);
    case LogLevel::silent:
        return QColor::fromRgba(0xFF616161);
    }
    // Reached only by a value outside the enum, as the switch has no default.
    return Qt::transparent;
}

QVariant LogListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const Log &log = m_rows[static_cast<std::size_t>(index.row())];
    switch (role) {
    case PayloadRole:
        return log.payload;
    case LevelRole:
        return QString::fromLatin1(enumName(log.logLevel));
    case DateTimeRole:
        return log.dateTime;
    case LevelColorRole:
        return levelColor(log.logLevel);
    case RowsRole:
        // Lets a row call requestKeyword and requestOpen, which are not const, while data() is;
        // hence the cast.
        return QVariant::fromValue(const_cast<LogListModel *>(this));
    default:
        return {};
    }
}

QHash<int, QByteArray> LogListModel::roleNames() const
{
    return {{PayloadRole, "payload"},
            {LevelRole, "level"},
            {DateTimeRole, "dateTime"},
            {LevelColorRole, "levelColor"},
            {RowsRole, "rows"}};
}
