import QtQuick
import Tavrix.Widgets

// The keyboard focus of a control: a 2 px ring in the primary colour over its parent's box,
// shown while `shown` (a control's visualFocus: the focus came from the keyboard).
Rectangle {
    property bool shown: false

    objectName: "focusRing"
    anchors.fill: parent
    visible: shown
    color: "transparent"
    border.width: 2
    border.color: Theme.colors.primary
}
