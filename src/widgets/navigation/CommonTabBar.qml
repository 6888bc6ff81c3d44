import QtQuick
import Tavrix.Widgets

// A row of equally wide segments, one per value, with a rounded thumb behind the selected one.
// The owner holds the selection: `changed` reports the user's choice, and the thumb slides
// when the owner passes the new `selectedValue`. The thumb can be held and dragged from
// segment to segment. Values in `disabledValues` cannot be chosen. The first value is the
// leftmost segment, the rightmost under mirrored layout.
Item {
    id: root

    property var values: []
    property var labels: []
    property var disabledValues: []
    property var selectedValue
    property color thumbColor: Theme.colors.surfaceContainerHighest
    property real leftPadding: 0
    property real rightPadding: 0
    property real topPadding: 0
    property real bottomPadding: 0

    signal changed(var value)

    implicitWidth: control.implicitWidth + leftPadding + rightPadding
    implicitHeight: frame.height

    Item {
        id: frame

        objectName: "tabBarFrame"
        width: root.width
        height: control.height + root.topPadding + root.bottomPadding
        anchors.verticalCenter: root.verticalCenter
        clip: true

        SegmentedControl {
            id: control

            objectName: "segmentedControl"
            x: root.leftPadding
            y: root.topPadding
            width: Math.max(0, frame.width - root.leftPadding - root.rightPadding)
            height: implicitHeight
            values: root.values
            labels: root.labels
            disabledValues: root.disabledValues
            selectedValue: root.selectedValue
            thumbColor: root.thumbColor
            rightToLeft: root.LayoutMirroring.enabled
            gestureBox: Qt.size(frame.width, frame.height)
            segment: Component {
                TabBarSegment {}
            }
            onChosen: value => root.changed(value)
        }
    }
}
