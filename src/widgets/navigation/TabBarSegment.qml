import QtQuick
import Tavrix.Widgets

// One segment of a CommonTabBar: its label, faded while pressed away from the thumb, shrunk
// with the thumb while the thumb is held on it, greyed when its value cannot be chosen. The
// label keeps the width of its bold form, so the segment does not change size with its weight.
Item {
    id: segment

    required property int index
    required property SegmentedControl control

    readonly property string text: control.labels[index] ?? ""
    readonly property bool isEnabled: control.enabledSegments[index] ?? true
    readonly property bool highlighted: control.highlightedIndex === index
    readonly property bool pressed: control.pressedIndex === index
    readonly property bool fadesContent: pressed && !highlighted && isEnabled
    readonly property bool scalesContent: pressed && highlighted && control.draggingThumb && isEnabled
    property real contentScale: scalesContent ? 0.95 : 1.0

    objectName: "segment" + index
    implicitWidth: Math.max(label.implicitWidth, sizer.implicitWidth)
    implicitHeight: Math.max(label.implicitHeight, sizer.implicitHeight)

    Behavior on contentScale {
        NumberAnimation {
            duration: segment.control.springDuration
            easing: segment.control.springCurve
        }
    }

    Accessible.role: Accessible.PageTab
    Accessible.name: text
    Accessible.selected: control.selectedIndex === index
    Accessible.onPressAction: control.activate(index)

    Text {
        id: sizer

        visible: false
        text: segment.text
        textFormat: Text.PlainText
        font.pixelSize: 13
        font.weight: 600
    }
    Text {
        id: label

        objectName: "segmentLabel"
        anchors.centerIn: parent
        text: segment.text
        textFormat: Text.PlainText
        font.pixelSize: 13
        font.weight: segment.highlighted ? 600 : 500
        color: segment.isEnabled ? Theme.colors.onSurface : "#737A7A7A"
        opacity: segment.fadesContent ? 0.2 : 1.0
        scale: segment.contentScale
        transformOrigin: [Item.Left, Item.Right, Item.Center][segment.control.contentLocation(segment.index)]

        Behavior on opacity {
            NumberAnimation {
                duration: 470
                easing.type: Easing.BezierSpline
                easing.bezierCurve: Motion.ease
            }
        }
        Behavior on font.weight {
            NumberAnimation {
                duration: 200
                easing.type: Easing.BezierSpline
                easing.bezierCurve: Motion.ease
            }
        }
        Behavior on color {
            ColorAnimation {
                duration: 200
                easing.type: Easing.BezierSpline
                easing.bezierCurve: Motion.ease
            }
        }
    }
}
