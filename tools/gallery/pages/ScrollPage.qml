import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavrix.Widgets
import Tavrix.Gallery

// Scroll bars with and without permanent track and thumb, and a growing list that follows
// its end until the user scrolls it.
Item {
    id: page

    // The list shows `rows`; `lines` is the data the follower compares.
    property var lines: []
    property bool follow: true

    function addLine() {
        const line = "line " + (page.lines.length + 1)
        rows.append({ line: line })
        page.lines = page.lines.concat([line])
    }

    ListModel {
        id: rows
    }

    Component.onCompleted: {
        for (let i = 0; i < 3; ++i)
            addLine()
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
            Layout.preferredWidth: 1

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

                    property ClampingScrollPhysics physics: ClampingScrollPhysics {
                        flickable: followList
                    }

                    clip: true
                    model: rows
                    ScrollBar.vertical: CommonScrollBar {}
                    delegate: Text {
                        required property string line

                        padding: 6
                        text: line
                        font: Theme.textTheme.bodyMedium
                        color: Theme.colors.onSurface
                    }
                }
            }
        }
        ListView {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.preferredWidth: 1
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
