import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavrix.Widgets
import Tavrix.Gallery

// Scroll bars with and without permanent track and thumb, and a growing list that follows
// its end until the user scrolls it.
Item {
    id: page

    property var lines: ["line 1", "line 2", "line 3"]
    property bool follow: true

    function addLine() {
        page.lines = page.lines.concat(["line " + (page.lines.length + 1)])
    }

    Timer {
        interval: 700
        repeat: true
        running: true
        onTriggered: page.addLine()
    }

    RowLayout {
        anchors.fill: parent
        anchors.margins: 16
        spacing: 16

        ColumnLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true

            Switch {
                text: "Follow the end"
                checked: page.follow
                onToggled: page.follow = checked
            }
            ScrollToEndBox {
                Layout.fillWidth: true
                Layout.fillHeight: true
                flickable: followList
                dataSource: page.lines
                enable: page.follow
                onCancelToEnd: page.follow = false

                ListView {
                    id: followList

                    clip: true
                    boundsBehavior: Flickable.StopAtBounds
                    model: page.lines
                    ScrollBar.vertical: CommonScrollBar {}
                    delegate: Text {
                        required property string modelData

                        padding: 6
                        text: modelData
                        font: Theme.textTheme.bodyMedium
                        color: Theme.colors.onSurface
                    }
                }
            }
        }
        ListView {
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            model: 100
            ScrollBar.vertical: CommonScrollBar {
                trackVisibility: true
                thumbVisibility: true
            }
            delegate: Text {
                required property int index

                padding: 6
                text: "Always-visible bar, row " + index
                font: Theme.textTheme.bodyMedium
                color: Theme.colors.onSurfaceVariant
            }
        }
    }
}
