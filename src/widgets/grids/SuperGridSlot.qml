import QtQuick
import QtQuick.Controls
import Tavrix.Widgets
import Tavrix.L10n

// One item of the editable grid (SuperGrid): a GridItem with the item's spans that holds the
// item, shakes it, moves it by the displacement the grid's state gives it, keeps pointer input
// from it (edit mode) and turns presses into drags. A deletable item carries a badge at its
// top-right corner that deletes it, named for the item it deletes.
GridItem {
    id: slot

    required property var modelData
    required property int index

    readonly property GridItem item: modelData.item
    readonly property SuperGridState gridState: modelData.state
    readonly property bool dragged: gridState.dragIndex === index
    readonly property bool dropping: gridState.dropping
    // -1, or the progress 0..1 (eased) of the item's shrink-and-fade; set by the state.
    property real deleteProgress: -1
    // Each build gives the item its own amplitude.
    readonly property real shakeFactor: 0.7 + 0.3 * Math.random()

    crossAxisCellCount: item ? item.crossAxisCellCount : 1
    mainAxisCellCount: item ? item.mainAxisCellCount : 0
    deletable: item ? item.deletable : false

    Component.onCompleted: {
        if (item)
            item.parent = holder
        gridState.registerSlot(index, slot, content)
    }

    // Moved by the item's displacement (its x and y); sized by the slot.
    Item {
        id: content

        implicitHeight: holder.implicitHeight

        Item {
            anchors.fill: parent
            rotation: slot.dragged || slot.dropping
                      ? 0 : slot.gridState.shakeAngle * slot.shakeFactor * 180 / Math.PI
            // What stays in the dragged item's place.
            opacity: slot.dragged && !slot.dropping ? 0.6 : 1

            GridItem {
                id: holder

                objectName: "itemHolder"
                anchors.fill: parent
                mainAxisCellCount: 1
                scale: 1 - 0.6 * Math.max(0, slot.deleteProgress)
                opacity: 1 - Math.max(0, slot.deleteProgress)
            }
            // Takes every press, also while a dropped item springs into place (the state then
            // ignores it): the item's own buttons and switches never see the pointer.
            MouseArea {
                objectName: "dragArea"
                anchors.fill: parent
                preventStealing: true
                onPressed: mouse => slot.gridState.press(slot.index, mapToItem(null, mouse.x, mouse.y))
                onPositionChanged: mouse => slot.gridState.move(mapToItem(null, mouse.x, mouse.y))
                onReleased: mouse => slot.gridState.release(mapToItem(null, mouse.x, mouse.y))
                onCanceled: slot.gridState.cancel()
            }
            AbstractButton {
                objectName: "deleteBadge"
                visible: slot.deletable && !slot.dragged && !slot.dropping && slot.deleteProgress < 0
                x: parent.width - 16
                y: -8
                width: 24
                height: 24
                padding: 2
                Accessible.name: slot.item && slot.item.label !== ""
                                 ? AppLocalizations.deleteTarget(slot.item.label)
                                 : AppLocalizations.deleteText
                onClicked: slot.gridState.remove(slot.item)

                background: Rectangle {
                    radius: 12
                    color: Theme.colors.primary
                }
                contentItem: Icon {
                    name: "close"
                    size: 20
                    color: Theme.colors.onPrimary
                }
            }
        }
    }
}
