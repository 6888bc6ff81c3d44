import QtQuick
import Tavrix.Enums
import Tavrix.Widgets
import Tavrix.Views.Proxies

// One row of a group's grid (the delegate of its list): the `size` cards from `first` of
// `cards`, `cellWidth` apart, each 8 narrower and lower than its cell. The list reuses the row
// for another place, and its cards then read the cards of their new places. The card at
// `currentCard` shows the keyboard's ring (`focused` while the row holds it). A tap picks a
// card's proxy, a tap on its delay tests it.
Item {
    id: row

    required property int index
    required property int first
    required property int size
    property ProxyGroupModel cards: null
    property real cellWidth
    property int currentCard: -1
    property int cardType: ProxyCardType.Shrink
    property int delayAnimation: DelayAnimationType.None
    readonly property bool focused: currentCard >= first && currentCard < first + size
    // Some of the row lies in the list's view (a row scrolled out, or one the list keeps aside
    // for reuse, is not read).
    readonly property bool shown: InView.shown

    InView.delegateIndex: index

    // The keyboard's ring goes round the card it is on.
    FocusRing.target: focused ? cardAt(currentCard) : null

    // The card of `cards` at `at`, where this row shows it.
    function cardAt(at: int): Item {
        return at >= first && at < first + size ? cardRepeater.itemAt(at - first) : null
    }

    Repeater {
        id: cardRepeater

        model: row.size

        ProxyCard {
            id: card

            required property int index
            readonly property ProxyGridRow owner: parent as ProxyGridRow
            readonly property int at: owner ? owner.first + index : -1

            x: owner ? index * owner.cellWidth : 0
            width: owner ? owner.cellWidth - 8 : 0
            height: owner ? owner.height - 8 : 0
            name: entry.name
            nameEmoji: entry.nameEmoji
            type: entry.type
            desc: entry.desc
            delayKind: entry.delayKind
            delayText: entry.delayText
            delayColor: entry.delayColor
            selected: entry.selected
            fixed: entry.fixed
            focused: owner !== null && at === owner.currentCard
            shown: owner !== null && owner.shown
            cardType: owner ? owner.cardType : ProxyCardType.Shrink
            delayAnimation: owner ? owner.delayAnimation : DelayAnimationType.None
            onClicked: if (owner && owner.cards) owner.cards.select(card.at)
            onTestClicked: if (owner && owner.cards) owner.cards.testDelay(card.at)

            ProxyCardEntry {
                id: entry

                cards: card.owner ? card.owner.cards : null
                index: card.at
            }
        }
    }
}
