import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavrix.Widgets

// The body of a panel list page by its state: a spinner while loading, the error with "重试",
// the empty text, or the content.
Item {
    id: root

    property bool loading: false
    property string errorText
    property bool empty: false
    property string emptyIcon
    property string emptyText
    default property alias content: contentHolder.data
    property ThemeColors colors: Theme.colors

    signal retry()

    Spinner {
        objectName: "pageSpinner"
        anchors.centerIn: parent
        running: root.loading
        visible: root.loading
    }

    ColumnLayout {
        objectName: "errorView"
        anchors.centerIn: parent
        width: Math.min(root.width - 48, 420)
        visible: !root.loading && root.errorText !== ""
        spacing: 12

        Icon {
            Layout.alignment: Qt.AlignHCenter
            name: "error_outline"
            size: 40
            color: root.colors.error
        }
        Text {
            objectName: "errorText"
            Layout.fillWidth: true
            text: root.errorText
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            font: Theme.textTheme.bodyMedium
            color: root.colors.error
        }
        BusyButton {
            objectName: "retryButton"
            Layout.alignment: Qt.AlignHCenter
            implicitWidth: 120
            tonal: true
            text: "重试"
            onClicked: root.retry()
        }
    }

    ColumnLayout {
        objectName: "emptyView"
        anchors.centerIn: parent
        visible: !root.loading && root.errorText === "" && root.empty
        spacing: 8

        Icon {
            Layout.alignment: Qt.AlignHCenter
            visible: root.emptyIcon !== ""
            name: root.emptyIcon
            size: 40
            color: root.colors.outline
        }
        Text {
            Layout.alignment: Qt.AlignHCenter
            text: root.emptyText
            textFormat: Text.PlainText
            font: Theme.textTheme.bodyMedium
            color: root.colors.outline
        }
    }

    Item {
        id: contentHolder

        anchors.fill: parent
        visible: !root.loading && root.errorText === "" && !root.empty
    }
}
