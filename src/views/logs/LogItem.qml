import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavrix.Widgets
import Tavrix.Views.Logs

// One log line: the text in its level's colour (two lines at most), the level as a chip that
// narrows the list, and the time. A tap (or Enter) opens the line in a dialog. Every request goes
// to the row's model (`rows`).
ItemDelegate {
    id: root

    required property LogListModel rows
    required property int index
    required property string payload
    required property string level
    required property string dateTime
    required property color levelColor
    property ThemeColors colors: Theme.colors

    objectName: "logEntry"
    // Twice the body line plus the chip line plus the insets: every row has this height.
    height: 2 * Theme.measure.bodyLargeHeight + Theme.measure.labelMediumHeight + 64
    // Read as its text, then its level and time; not while scrolled out of the list.
    Accessible.ignored: !InView.shown
    Accessible.name: payload
    Accessible.description: level + " " + dateTime
    leftPadding: 16
    rightPadding: 16
    topPadding: 4
    bottomPadding: 4
    onClicked: rows.requestOpen(index)

    contentItem: ColumnLayout {
        spacing: 16

        Text {
            objectName: "payload"
            Layout.fillWidth: true
            Layout.preferredHeight: 2 * Theme.measure.bodyLargeHeight
            text: root.payload
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            font: Theme.textTheme.bodyLarge
            color: root.levelColor.a > 0 ? root.levelColor : root.colors.onSurface
        }
        RowLayout {
            Layout.fillWidth: true

            LevelChip {
                objectName: "levelChip"
                label: root.level
                onClicked: root.rows.requestKeyword(root.level)
            }
            Item {
                Layout.fillWidth: true
            }
            Text {
                text: root.dateTime
                textFormat: Text.PlainText
                font: Theme.textTheme.bodySmall
                color: Style.opacity(root.colors.onSurface, 80)
            }
        }
    }
}
