/*
 * Presents one row of a ProxyGroupModel as plain properties and keeps no copy of it: the getters
 * ask the model anew through value(). setCards and setIndex choose the row, in either order, since
 * value() checks the range at every read. The model's signals are narrowed, where they carry
 * usable rows, to those that can touch m_index and are passed on as changed, which makes bindings
 * read the getters again.
 */
#include "views/proxies/proxy_card_entry.h"

#include "views/proxies/proxy_card_rules.h"

ProxyCardEntry::ProxyCardEntry(QObject *parent)
    : QObject(parent)
{
}

void ProxyCardEntry::setCards(ProxyGroupModel *cards)
{
    if (m_cards == cards)
        return;
    // Without this, a former model would go on emitting changed here. m_cards is null once that
    // model is destroyed, and Qt has then dropped its connections.
    if (m_cards)
        disconnect(m_cards, nullptr, this, nullptr);
    m_cards = cards;
    if (cards) {
        connect(cards, &QAbstractItemModel::dataChanged, this,
                [this](const QModelIndex &topLeft, const QModelIndex &bottomRight) {
                    if (m_index >= topLeft.row() && m_index <= bottomRight.row())
                        emit changed();
                });
        // Cards that came or went move the cards after them.
        const auto moved = [this](const QModelIndex &, int first) {
            // With m_index 4, an insertion at 2 changes what is read and one at 5 does not. The
            // unset index -1 lies below any first row, so it stays silent.
            if (m_index >= first)
                emit changed();
        };
        connect(cards, &QAbstractItemModel::rowsInserted, this, moved);
        connect(cards, &QAbstractItemModel::rowsRemoved, this, moved);
        connect(cards, &QAbstractItemModel::modelReset, this, &ProxyCardEntry::changed);
        connect(cards, &QAbstractItemModel::layoutChanged, this, &ProxyCardEntry::changed);
        connect(cards, &QAbstractItemModel::rowsMoved, this, &ProxyCardEntry::changed);
    }
    emit cardsChanged();
    emit changed();
}

void ProxyCardEntry::setIndex(int index)
{
    if (m_index == index)
        return;
    m_index = index;
    emit indexChanged();
    emit changed();
}

QVariant ProxyCardEntry::value(int role) const
{
    // Also covers an index that has outlived its rows, such as 4 once three cards remain.
    if (!m_cards || m_index < 0 || m_index >= m_cards->rowCount())
        return {};
    return m_cards->data(m_cards->index(m_index), role);
}

QString ProxyCardEntry::name() const
{
    return value(ProxyGroupModel::NameRole).toString();
}

bool ProxyCardEntry::nameEmoji() const
{
    return value(ProxyGroupModel::NameEmojiRole).toBool();
}

QString ProxyCardEntry::type() const
{
    return value(ProxyGroupModel::TypeRole).toString();
}

QString ProxyCardEntry::desc() const
{
    return value(ProxyGroupModel::DescRole).toString();
}

int ProxyCardEntry::delayKind() const
{
    // Out of range reads as no delay, as an empty card shows.
    const QVariant kind = value(ProxyGroupModel::DelayKindRole);
    return kind.isValid() ? kind.toInt()
                          : static_cast<int>(ProxyCardRules::delayKind(std::nullopt));
}

QString ProxyCardEntry::delayText() const
{
    const QVariant text = value(ProxyGroupModel::DelayTextRole);
    return text.isValid() ? text.toString() : ProxyCardRules::delayText(std::nullopt);
}

QColor ProxyCardEntry::delayColor() const
{
    const QVariant color = value(ProxyGroupModel::DelayColorRole);
    return color.isValid() ? color.value<QColor>() : ProxyCardRules::delayColor(std::nullopt);
}

bool ProxyCardEntry::selected() const
{
    return value(ProxyGroupModel::SelectedRole).toBool();
}

bool ProxyCardEntry::fixed() const
{
    return value(ProxyGroupModel::FixedRole).toBool();
}
