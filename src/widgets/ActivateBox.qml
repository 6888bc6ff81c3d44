import QtQuick
import Tavrix.Widgets

// Lets pointer input reach its content only while `active`; while inactive, presses go to
// whatever lies below, as if the content were not there.
Item {
    id: root

    property bool active: true
    default property alias content: holder.data

    implicitWidth: holder.children.length > 0 ? holder.children[0].implicitWidth : 0
    implicitHeight: holder.children.length > 0 ? holder.children[0].implicitHeight : 0

    Item {
        id: holder

        anchors.fill: parent
        enabled: root.active
        onChildrenChanged: {
            for (let i = 0; i < children.length; ++i)
                children[i].anchors.fill = holder
        }
    }
}
