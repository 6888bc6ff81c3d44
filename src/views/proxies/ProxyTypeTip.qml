import QtQuick
import QtQuick.Controls
import Tavrix.Widgets

// The full type of a proxy card over its cut type: shows while the pointer rests on it, or
// at once with show() (a press and hold). The card makes it when the pointer comes onto the
// card and lets it go when the pointer leaves.
Item {
    id: root

    property string text
    property bool pointed: false

    function show() {
        ToolTip.show(root.text, 1500)
    }

    objectName: "typeTip"
    anchors.fill: parent
    ToolTip.text: text
    ToolTip.delay: Style.pressAndHoldInterval
    ToolTip.timeout: 1500
    ToolTip.visible: pointed
}
