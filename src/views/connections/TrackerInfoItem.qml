import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavrix.Widgets
import Tavrix.Views.Connections

// One connection record: the summary with its age, the process and traffic, and the proxy chain
// as chips that narrow the list. A tap (or Enter) opens the record's details; a closable row has
// a close button after the chips. Every request goes to the row's model (`rows`). The row is a
// stop of the keyboard: it becomes its list's current row, and the arrows move to the row drawn
// above or below (the list's own key navigation).
ItemDelegate {
    id: root

    required property TrackerInfoListModel rows
    required property string connectionId
    required property string summary
    required property string age
    required property string sourceText
    required property var chains
    required property int index
    property bool closable: false
    property ThemeColors colors: Theme.colors

    objectName: "trackerEntry"
    focusPolicy: Qt.StrongFocus
    onActiveFocusChanged: if (activeFocus && ListView.view) ListView.view.currentIndex = index
    // Every row has this height, so the list lays out without measuring.
    height: Theme.measure.bodyMediumHeight + Theme.measure.bodyLargeHeight
            + Theme.measure.bodySmallHeight + 20 + 48
    leftPadding: 16
    rightPadding: 16
    topPadding: 4
    bottomPadding: 4
    // Read as its summary, then where it comes from and its age; not while scrolled out of the
    // list.
    Accessible.ignored: !InView.shown
    Accessible.name: summary
    Accessible.description: sourceText + ", " + age
    onClicked: rows.requestOpen(connectionId)

    contentItem: ColumnLayout {
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            spacing: 8

            Text {
                objectName: "summary"
                Layout.fillWidth: true
                text: root.summary
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font: Theme.textTheme.bodyLarge
                color: root.colors.onSurface
            }
            Text {
                objectName: "age"
                text: root.age
                textFormat: Text.PlainText
                font: Theme.textTheme.bodySmall
                color: Style.opacity(root.colors.onSurface, 60)
            }
        }
        Text {
            objectName: "sourceText"
            Layout.fillWidth: true
            Layout.topMargin: 6
            text: root.sourceText
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            font: Theme.textTheme.bodyMedium
            color: root.colors.onSurfaceVariant
        }
        ChainStrip {
            Layout.fillWidth: true
            Layout.topMargin: 8
            Layout.preferredHeight: Theme.measure.bodySmallHeight + 20
            rows: root.rows
            connectionId: root.connectionId
            summary: root.summary
            chains: root.chains
            closable: root.closable
        }
    }
}
