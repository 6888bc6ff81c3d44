import QtQuick
import QtQuick.Controls
import Tavrix.Enums
import Tavrix.Widgets
import Tavrix.L10n

// The cards of the list and map editors over `rows`, one per entry: a tap asks to edit the
// entry, the delete button asks to delete it at once, and a long press picks the card up to
// drag it to a new place; the rows preview the moves and hand the new order back on release.
ListView {
    id: root

    property InputRowsModel rows: null
    // Map entries show their value under their key.
    property bool showValues: false
    // The leading part of each card (map editor); it must declare `key` and `value`
    // properties, which show the card's entry.
    property Component leadingDelegate: null
    // The dragged card grows by 2 %.
    property bool growOnDrag: false
    property ThemeColors colors: Theme.colors
    // The row of the card being dragged, -1 when none is.
    property int dragIndex: -1

    signal editRequested(string key, string value)
    signal deleteRequested(string key, string value)

    model: rows
    clip: true
    bottomMargin: 80
    boundsBehavior: Flickable.StopAtBounds
    ScrollBar.vertical: CommonScrollBar {}
    moveDisplaced: Transition {
        NumberAnimation { property: "y"; duration: Motion.press; easing.type: Easing.OutCubic }
    }

    delegate: Item {
        id: slot

        required property int index
        required property string key
        required property string value
        readonly property InputCardList list: ListView.view as InputCardList
        property bool held: false

        objectName: "inputRow" + index
        width: list ? list.width : 0
        height: frame.implicitHeight

        // The held card keeps the list told where its row is now.
        Binding {
            when: slot.held
            target: slot.list
            property: "dragIndex"
            value: slot.index
            restoreMode: Binding.RestoreValue
        }
        // While a card is held the list does not scroll, so the drag keeps the pointer.
        Binding {
            when: slot.held
            target: slot.list
            property: "interactive"
            value: false
            restoreMode: Binding.RestoreValue
        }
        DropArea {
            anchors.fill: parent
            onEntered: {
                if (!slot.held && slot.list && slot.list.rows && slot.list.dragIndex >= 0)
                    slot.list.rows.previewMove(slot.list.dragIndex, slot.index)
            }
        }

        InputItem {
            id: frame

            width: slot.width
            height: slot.height
            anchors.horizontalCenter: slot.horizontalCenter
            anchors.verticalCenter: slot.verticalCenter
            Drag.active: slot.held
            Drag.source: slot
            Drag.hotSpot.x: width / 2
            Drag.hotSpot.y: height / 2
            z: slot.held ? 2 : 0
            // Held, the card floats over the list and follows the pointer.
            states: State {
                when: slot.held

                ParentChange {
                    target: frame
                    parent: slot.list
                }
                AnchorChanges {
                    target: frame
                    anchors.horizontalCenter: undefined
                    anchors.verticalCenter: undefined
                }
            }

            DragDecorator {
                progress: slot.held && slot.list && slot.list.growOnDrag ? 1 : 0

                Behavior on progress {
                    NumberAnimation { duration: Motion.press }
                }

                CommonCard {
                    objectName: "inputCard"
                    type: CommonCardType.Plain
                    radius: 12
                    interactive: true
                    Accessible.name: slot.key
                    Accessible.description: slot.list && slot.list.showValues ? slot.value : ""
                    // The keyboard's and assistive technology's press; the pointer's is below.
                    onClicked: if (slot.list) slot.list.editRequested(slot.key, slot.value)

                    ListItem {
                        id: listItem

                        objectName: "inputListItem"
                        title: slot.key
                        subtitle: slot.list && slot.list.showValues ? slot.value : ""
                        leading: slot.list ? slot.list.leadingDelegate : null
                        trailing: deleteButton

                        // Long press to drag; a tap edits.
                        MouseArea {
                            objectName: "cardPress"
                            z: -1
                            anchors.fill: parent
                            pressAndHoldInterval: Motion.longPress
                            drag.target: slot.held ? frame : undefined
                            drag.axis: Drag.YAxis
                            onClicked: if (slot.list) slot.list.editRequested(slot.key, slot.value)
                            onPressAndHold: slot.held = true
                            onReleased: slot.drop()
                            onCanceled: slot.drop()
                        }
                    }
                }
            }
        }

        function drop() {
            if (!held)
                return
            held = false
            if (list && list.rows)
                list.rows.commitMove()
        }

        Component {
            id: deleteButton

            ToolbarIconButton {
                objectName: "deleteButton"
                iconName: "delete_outline"
                ToolTip.text: AppLocalizations.deleteText
            }
        }
        Binding {
            target: listItem.leadingItem
            property: "key"
            value: slot.key
            when: listItem.leadingItem !== null
        }
        Binding {
            target: listItem.leadingItem
            property: "value"
            value: slot.value
            when: listItem.leadingItem !== null
        }
        Connections {
            target: listItem.trailingItem as ToolbarIconButton

            function onClicked() {
                if (slot.list)
                    slot.list.deleteRequested(slot.key, slot.value)
            }
        }
    }
}
