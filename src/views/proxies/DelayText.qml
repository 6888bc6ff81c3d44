import QtQuick
import Tavrix.Enums
import Tavrix.Widgets

// The delay of a proxy card, one label-small line high: a bolt to test an untested proxy, the
// running-test animation while a test runs, else the measured time or "Timeout" in the
// colour of its band. A tap on the bolt or on a result reports `testClicked`.
Item {
    id: root

    // 0 untested, 1 running, 2 measured, 3 failed.
    property int kind: 0
    property string text
    property color color: "transparent"
    property int animation: DelayAnimationType.None
    // The text starts at the left (expanded cards) rather than ending at the right.
    property bool alignLeft: false
    readonly property real lineHeight: Theme.measure.labelSmallHeight

    signal testClicked()

    implicitWidth: kind === 2 || kind === 3 ? label.implicitWidth : lineHeight
    implicitHeight: lineHeight
    height: lineHeight

    Text {
        id: label

        objectName: "delayText"
        visible: root.kind === 2 || root.kind === 3
        anchors.fill: parent
        text: root.text
        textFormat: Text.PlainText
        elide: Text.ElideRight
        horizontalAlignment: root.alignLeft ? Text.AlignLeft : Text.AlignRight
        verticalAlignment: Text.AlignVCenter
        font: Theme.textTheme.labelSmall
        color: root.color
    }

    Icon {
        objectName: "delayTestIcon"
        visible: root.kind === 0
        x: root.alignLeft ? 0 : root.width - width
        name: "bolt"
        size: root.lineHeight
        color: Theme.colors.primary
    }

    Loader {
        id: running

        objectName: "delayRunning"
        active: root.kind === 1
        x: root.alignLeft ? 0 : root.width - width
        width: root.lineHeight
        height: root.lineHeight
        sourceComponent: DelayIndicator {}
    }
    Binding {
        target: running.item
        property: "type"
        value: root.animation
        when: running.item !== null
    }

    MouseArea {
        objectName: "delayTap"
        enabled: root.kind !== 1
        anchors.fill: parent
        cursorShape: enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: root.testClicked()
    }
}
