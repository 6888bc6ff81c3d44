import QtQuick
import Tavrix.Widgets

// The look of a row being dragged in a reorderable list: it grows by 2 % as `progress` (the
// drag animation, 0..1) runs.
Item {
    id: root

    property real progress: 0
    default property alias content: holder.data

    implicitWidth: holder.implicitWidth
    implicitHeight: holder.implicitHeight
    scale: Motion.dragScale(progress)

    ContentSlot {
        id: holder

        anchors.fill: parent
    }
}
