#pragma once

#include "views/proxies/proxy_group_model.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

// The card at `index` of `cards`, read as the card model's roles read it, for a card that is
// not a delegate of the model itself (a card of a row, kept while the row is reused for
// another place). Tells `changed` whenever what it reads may differ: the card at its place
// changed, cards came or went, or it moved to another place. Out of range it reads as an
// empty, untested card.
class ProxyCardEntry : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(ProxyGroupModel *cards READ cards WRITE setCards NOTIFY cardsChanged)
    Q_PROPERTY(int index READ index WRITE setIndex NOTIFY indexChanged)
    Q_PROPERTY(QString name READ name NOTIFY changed)
    Q_PROPERTY(bool nameEmoji READ nameEmoji NOTIFY changed)
    Q_PROPERTY(QString type READ type NOTIFY changed)
    Q_PROPERTY(QString desc READ desc NOTIFY changed)
    Q_PROPERTY(int delayKind READ delayKind NOTIFY changed)
    Q_PROPERTY(QString delayText READ delayText NOTIFY changed)
    Q_PROPERTY(QColor delayColor READ delayColor NOTIFY changed)
    Q_PROPERTY(bool selected READ selected NOTIFY changed)
    Q_PROPERTY(bool fixed READ fixed NOTIFY changed)

public:
    explicit ProxyCardEntry(QObject *parent = nullptr);

    ProxyGroupModel *cards() const { return m_cards; }
    void setCards(ProxyGroupModel *cards);
    int index() const { return m_index; }
    void setIndex(int index);

    QString name() const;
    bool nameEmoji() const;
    QString type() const;
    QString desc() const;
    int delayKind() const;
    QString delayText() const;
    QColor delayColor() const;
    bool selected() const;
    bool fixed() const;

signals:
    void cardsChanged();
    void indexChanged();
    void changed();

private:
    // The group model's value of the card's role, invalid out of range.
    QVariant value(int role) const;

    QPointer<ProxyGroupModel> m_cards;
    int m_index = -1;
};
