#pragma once

#include "ostrel_panel/models/ticket_message.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

#include <vector>

// The messages of one ticket, in the panel's order. A new set of messages changes only the
// rows after the part both sets share, so a growing conversation keeps its place.
class TicketMessagesModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by TicketDetailModel")

public:
    enum Role { TextRole = Qt::UserRole + 1, TimeTextRole, IsMeRole };

    using QAbstractListModel::QAbstractListModel;

    void setMessages(std::vector<TicketMessage> messages);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    std::vector<TicketMessage> m_messages;
};
