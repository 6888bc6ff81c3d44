import QtQuick
import QtQuick.Layouts
import Tavrix.Widgets

// The shop's filter: three segments with icons, one chosen at a time. Tab moves between
// them; Enter or Space chooses.
Rectangle {
    id: root

    property var labels: []
    property int current: 0
    property ThemeColors colors: Theme.colors

    signal chosen(int index)

    implicitHeight: 40
    radius: 20
    color: "transparent"
    border.width: 1
    border.color: colors.outline

    RowLayout {
        anchors.fill: parent
        spacing: 0

        QuerySegment {
            objectName: "querySegment0"
            Layout.fillWidth: true
            Layout.fillHeight: true
            text: root.labels.length > 0 ? root.labels[0] : ""
            iconName: "apps"
            selected: root.current === 0
            onClicked: root.chosen(0)
        }
        QuerySegment {
            objectName: "querySegment1"
            Layout.fillWidth: true
            Layout.fillHeight: true
            text: root.labels.length > 1 ? root.labels[1] : ""
            iconName: "autorenew"
            selected: root.current === 1
            onClicked: root.chosen(1)
        }
        QuerySegment {
            objectName: "querySegment2"
            Layout.fillWidth: true
            Layout.fillHeight: true
            text: root.labels.length > 2 ? root.labels[2] : ""
            iconName: "data_usage"
            selected: root.current === 2
            onClicked: root.chosen(2)
        }
    }
}
