import QtQuick
import Tavrix.Widgets

// Draws its content at the entrance state `progress` (an eased value 0..1): fully opaque from
// 0.3 on, growing from 70 % size.
Item {
    id: root

    property real progress: 1
    default property alias content: holder.data

    implicitWidth: holder.implicitWidth
    implicitHeight: holder.implicitHeight
    opacity: Motion.fadeScaleEnterOpacity(progress)
    scale: Motion.fadeScaleEnterScale(progress)

    ContentSlot {
        id: holder

        anchors.fill: parent
    }
}
