import QtQuick
import Tavrix.Widgets

// Draws its content at the entrance state `progress` (an eased value 0..1): fully opaque from
// 0.3 on, growing from 70 % size.
Item {
    id: root

    property real progress: 1
    default property alias content: holder.data

    implicitWidth: holder.children.length > 0 ? holder.children[0].implicitWidth : 0
    implicitHeight: holder.children.length > 0 ? holder.children[0].implicitHeight : 0
    opacity: Motion.fadeScaleEnterOpacity(progress)
    scale: Motion.fadeScaleEnterScale(progress)

    Item {
        id: holder

        anchors.fill: parent
        onChildrenChanged: {
            for (let i = 0; i < children.length; ++i)
                children[i].anchors.fill = holder
        }
    }
}
