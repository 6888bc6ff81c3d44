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

const ProxyCardRow *ProxyCardEntry::row() const
{
    if (!m_cards || m_index < 0 || m_index >= m_cards->rowCount())
        return nullptr;
    return &m_cards->rows()[static_cast<std::size_t>(m_index)];
}

std::optional<int> ProxyCardEntry::delay() const
{
    const ProxyCardRow *card = row();
    return card ? card->delay : std::nullopt;
}

QString ProxyCardEntry::name() const
{
    const ProxyCardRow *card = row();
    return card ? card->name : QString();
}

bool ProxyCardEntry::nameEmoji() const
{
    const ProxyCardRow *card = row();
    return card && ProxyCardRules::hasEmoji(card->name);
}

QString ProxyCardEntry::type() const
{
    const ProxyCardRow *card = row();
    return card ? card->type : QString();
}

QString ProxyCardEntry::desc() const
{
    const ProxyCardRow *card = row();
    return card ? card->desc : QString();
}

int ProxyCardEntry::delayKind() const
{
    return static_cast<int>(ProxyCardRules::delayKind(delay()));
}

QString ProxyCardEntry::delayText() const
{
    return ProxyCardRules::delayText(delay());
}

QColor ProxyCardEntry::delayColor() const
{
    return ProxyCardRules::delayColor(delay());
}

bool ProxyCardEntry::selected() const
{
    const ProxyCardRow *card = row();
    return card && card->selected;
}

bool ProxyCardEntry::fixed() const
{
    const ProxyCardRow *card = row();
    return card && card->fixed;
}
