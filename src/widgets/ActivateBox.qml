import QtQuick
import Tavrix.Widgets

// Lets pointer input reach its content only while `active`; while inactive, presses go to
// whatever lies below, as if the content were not there.
Item {
    id: root

    property bool active: true
    default property alias content: holder.data

    implicitWidth: holder.implicitWidth
    implicitHeight: holder.implicitHeight

    ContentSlot {
        id: holder

        anchors.fill: parent
        enabled: root.active
    }
}
