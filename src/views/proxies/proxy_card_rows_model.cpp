#include "views/proxies/proxy_card_rows_model.h"

#include "views/proxies/proxy_card_rules.h"

#include <algorithm>

ProxyCardRowsModel::ProxyCardRowsModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

void ProxyCardRowsModel::setCards(ProxyGroupModel *cards)
{
    if (m_cards == cards)
        return;
    if (m_cards)
        disconnect(m_cards, nullptr, this, nullptr);
    m_cards = cards;
    if (cards) {
        const auto follow = [this] { sync(false); };
        connect(cards, &QAbstractItemModel::rowsInserted, this, follow);
        connect(cards, &QAbstractItemModel::rowsRemoved, this, [this] {
            // A new order comes as every card removed, then every card put back: the rows
            // wait for the cards to come back, so that a list keeps its rows through it
            // instead of letting them all go and making them again.
            if (cardCount() > 0 || m_cardCount == 0) {
                sync(false);
            } else if (!m_emptyPending) {
                m_emptyPending = true;
                QMetaObject::invokeMethod(
                    this,
                    [this] {
                        if (m_emptyPending)
                            sync(false);
                    },
                    Qt::QueuedConnection);
            }
        });
        connect(cards, &QAbstractItemModel::modelReset, this, follow);
        connect(cards, &QObject::destroyed, this, follow);
    }
    emit cardsChanged();
    sync(false);
}

void ProxyCardRowsModel::setColumns(int columns)
{
    columns = std::max(columns, 1);
    if (m_columns == columns)
        return;
    m_columns = columns;
    emit columnsChanged();
    sync(true);
}

int ProxyCardRowsModel::cardCount() const
{
    return m_cards ? m_cards->rowCount() : 0;
}

void ProxyCardRowsModel::sync(bool columnsMoved)
{
    m_emptyPending = false;
    const int cards = cardCount();
    const int rows = (cards + m_columns - 1) / m_columns;
    // The first row whose cards are other than before: every row once the columns moved,
    // else the row where the old and the new number of cards part.
    const int firstChanged = columnsMoved ? 0 : std::min(m_cardCount, cards) / m_columns;
    m_cardCount = cards;
    if (rows > m_rows) {
        beginInsertRows({}, m_rows, rows - 1);
        m_rows = rows;
        endInsertRows();
    } else if (rows < m_rows) {
        beginRemoveRows({}, rows, m_rows - 1);
        m_rows = rows;
        endRemoveRows();
    }
    if (firstChanged < m_rows)
        emit dataChanged(index(firstChanged), index(m_rows - 1));
}

int ProxyCardRowsModel::rowOf(int card) const
{
    return card >= 0 && card < m_cardCount ? card / m_columns : -1;
}

int ProxyCardRowsModel::stepped(int current, int key) const
{
    using ProxyCardRules::GridStep;
    GridStep step = GridStep::left;
    switch (key) {
    case Qt::Key_Left:
        break;
    case Qt::Key_Right:
        step = GridStep::right;
        break;
    case Qt::Key_Up:
        step = GridStep::up;
        break;
    case Qt::Key_Down:
        step = GridStep::down;
        break;
    default:
        return current;
    }
    return ProxyCardRules::stepCurrent(current, step, m_cardCount, m_columns);
}

int ProxyCardRowsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

QVariant ProxyCardRowsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows)
        return {};
    const int first = index.row() * m_columns;
    switch (role) {
    case FirstRole:
        return first;
    case SizeRole:
        return std::min(m_columns, m_cardCount - first);
    default:
        return {};
    }
}

QHash<int, QByteArray> ProxyCardRowsModel::roleNames() const
{
    return {{FirstRole, "first"}, {SizeRole, "size"}};
}
