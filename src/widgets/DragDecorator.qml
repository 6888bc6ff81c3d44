import QtQuick
import Tavrix.Widgets

// The look of a row being dragged in a reorderable list: it grows by 2 % as `progress` (the
// drag animation, 0..1) runs.
Item {
    id: root

    property real progress: 0
    default property alias content: holder.data

    implicitWidth: holder.children.length > 0 ? holder.children[0].implicitWidth : 0
    implicitHeight: holder.children.length > 0 ? holder.children[0].implicitHeight : 0
    scale: Motion.dragScale(progress)

    Item {
        id: holder

        anchors.fill: parent
        onChildrenChanged: {
            for (let i = 0; i < children.length; ++i)
                children[i].anchors.fill = holder
        }
    }
}
