import QtQuick
import Tavrix.Widgets

// Lets pointer input reach its content only while `active`; while inactive, presses go to
// whatever lies below, as if the content were not there. The content stays enabled either way:
// it is drawn the same and keeps its focus.
Item {
    id: root

    property bool active: true
    default property alias content: holder.data

    implicitWidth: holder.implicitWidth
    implicitHeight: holder.implicitHeight

    InputGate {
        anchors.fill: parent
        open: root.active

        ContentSlot {
            id: holder

            anchors.fill: parent
        }
    }
}
