import QtQuick
import Tavrix.Widgets

// The frame of one entry of the list and map editors: 16 in from the sides, 8 clear above and
// below, around its card.
Item {
    id: root

    default property alias content: slot.data

    implicitWidth: slot.implicitWidth + 32
    implicitHeight: slot.implicitHeight + 16

    ContentSlot {
        id: slot

        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        anchors.topMargin: 8
        anchors.bottomMargin: 8
    }
}
