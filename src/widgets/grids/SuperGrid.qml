import QtQuick
import Tavrix.Widgets

// The edit mode of a staggered grid. Every item shakes; deletable items carry a delete badge;
// any item can be dragged: resting on another item for a moment moves the dragged item to its
// place and the others glide into the places of the new order; on release the dragged item
// springs into its place. The grid works on its own list, taken from `items` once when it is
// created; after every change (creation, addition, deletion, drop) it emits `updated` and
// `currentItems` holds the new list. New items come through handleAdd().
Item {
    id: root

    property int crossAxisCount: 1
    property real mainAxisSpacing: 0
    property real crossAxisSpacing: 0
    // The initial items; read once, when the grid is created.
    property list<GridItem> items
    // The committed list.
    readonly property var currentItems: gridState.items
    readonly property int length: gridState.displayed.length
    readonly property int crossCount: crossAxisCount

    signal updated()

    function handleAdd(item) {
        gridState.handleAdd(item)
    }

    implicitHeight: grid.implicitHeight
    Component.onCompleted: gridState.setInitialItems(items)

    SuperGridState {
        id: gridState

        objectName: "superGridState"
        grid: grid
        mainAxisSpacing: root.mainAxisSpacing
        crossAxisSpacing: root.crossAxisSpacing
        onUpdated: root.updated()
    }

    SequentialAnimation {
        running: root.visible && !gridState.dropping
        loops: Animation.Infinite

        NumberAnimation {
            target: gridState
            property: "shakeAngle"
            from: -0.012
            to: 0.012
            duration: Motion.gridShake
            easing.type: Easing.BezierSpline
            easing.bezierCurve: Motion.easeInOut
        }
        NumberAnimation {
            target: gridState
            property: "shakeAngle"
            from: 0.012
            to: -0.012
            duration: Motion.gridShake
            easing.type: Easing.BezierSpline
            easing.bezierCurve: Motion.easeInOut
        }
    }

    Grid {
        id: grid

        objectName: "superGridLayout"
        width: root.width
        crossAxisCount: root.crossAxisCount
        mainAxisSpacing: root.mainAxisSpacing
        crossAxisSpacing: root.crossAxisSpacing

        Repeater {
            model: gridState.slotModel

            SuperGridSlot {}
        }
    }

    // The dragged item's copy: it follows the pointer during the drag and lands in the item's
    // new place on release.
    Item {
        objectName: "floatingCopy"
        visible: gridState.dragItem !== null
        x: gridState.floatingPosition.x
        y: gridState.floatingPosition.y
        width: gridState.dragSize.width
        height: gridState.dragSize.height

        Rectangle {
            anchors.fill: parent
            anchors.topMargin: 3
            anchors.bottomMargin: -3
            radius: 12
            color: Theme.colors.shadow
            opacity: 0.2
        }
        Rectangle {
            anchors.fill: parent
            radius: 12
            color: Theme.colors.surfaceContainerLow
        }
        ShaderEffectSource {
            anchors.fill: parent
            sourceItem: gridState.dragItem
            hideSource: gridState.dropping
            live: true
        }
    }
}
