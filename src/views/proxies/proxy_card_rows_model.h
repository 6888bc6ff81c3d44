#pragma once

#include "views/proxies/proxy_group_model.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

// The cards of a group in rows of `columns`, for a list that shows a row per delegate: row r
// holds the `size` cards from `first` (r * columns; the last row may hold fewer). It follows
// the number of cards and the columns by adding or removing rows at the end and telling the
// rows whose cards changed, never by a reset, so a list keeps its position and its delegates;
// a new order of the cards (all removed, then all put back) leaves the rows as they are.
// The cards' own data is read from `cards` (see ProxyCardEntry). Roles: first, size.
class ProxyCardRowsModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(ProxyGroupModel *cards READ cards WRITE setCards NOTIFY cardsChanged)
    Q_PROPERTY(int columns READ columns WRITE setColumns NOTIFY columnsChanged)

public:
    enum Role { FirstRole = Qt::UserRole + 1, SizeRole };

    explicit ProxyCardRowsModel(QObject *parent = nullptr);

    ProxyGroupModel *cards() const { return m_cards; }
    void setCards(ProxyGroupModel *cards);
    int columns() const { return m_columns; }
    void setColumns(int columns);

    // The row holding the card at `card` (-1 for none).
    Q_INVOKABLE int rowOf(int card) const;
    // The card the keyboard is on after an arrow key (a Qt::Key) pressed on `current`:
    // `current` itself when the key does not move it (see ProxyCardRules::stepCurrent).
    Q_INVOKABLE int stepped(int current, int key) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void cardsChanged();
    void columnsChanged();

private:
    int cardCount() const;
    void sync(bool columnsMoved);

    QPointer<ProxyGroupModel> m_cards;
    int m_columns = 1;
    // The cards and rows the views were last told of.
    int m_cardCount = 0;
    int m_rows = 0;
    // Every card went: the rows follow after the current event, unless cards come back first.
    bool m_emptyPending = false;
};
