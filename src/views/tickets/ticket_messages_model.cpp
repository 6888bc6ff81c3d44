/*
 * Replaces the rows of a Qt list model by comparing old and new messages from the front, dropping
 * the old tail and then appending the new one. The views read through rowCount and data from the
 * same vector, so it changes only between the matching begin and end calls.
 */
#include "views/tickets/ticket_messages_model.h"

#include <algorithm>

void TicketMessagesModel::setMessages(std::vector<TicketMessage> messages)
{
    // The four-iterator form stops at the shorter range. With old A B C and new A B D E, shared is
    // 2: row 2 goes, then rows 2 to 3 arrive. Equal sets signal nothing.
    const auto differ =
        std::mismatch(m_messages.begin(), m_messages.end(), messages.begin(), messages.end());
    const int shared = int(differ.first - m_messages.begin());
    if (shared < int(m_messages.size())) {
        beginRemoveRows({}, shared, int(m_messages.size()) - 1);
        m_messages.erase(m_messages.begin() + shared, m_messages.end());
        endRemoveRows();
    }
    if (shared < int(messages.size())) {
        beginInsertRows({}, shared, int(messages.size()) - 1);
        m_messages.insert(m_messages.end(), std::make_move_iterator(messages.begin() + shared),
                          std::make_move_iterator(messages.end()));
        endInsertRows();
    }
}

int TicketMessagesModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_messages.size());
}

QVariant TicketMessagesModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const TicketMessage &message = m_messages[size_t(index.row())];
    switch (role) {
    case TextRole:
        return message.message;
    case TimeTextRole:
        return message.createdAtDisplay();
    case IsMeRole:
        return message.isMe;
    default:
        return {};
    }
}

QHash<int, QByteArray> TicketMessagesModel::roleNames() const
{
    return {{TextRole, "text"}, {TimeTextRole, "timeText"}, {IsMeRole, "isMe"}};
}
