import QtQuick
import Tavrix.Widgets

// The placement a box gives its content: aligned by `alignment` inside the margins.
Item {
    property int alignment: Qt.AlignLeft | Qt.AlignVCenter
    property real leftMargin: 0
    property real topMargin: 0
    property real rightMargin: 0
    property real bottomMargin: 0
}
