import QtQuick
import QtQuick.Controls
import Tavrix.Widgets
import Tavrix.Views.Tickets

// The body of the ticket list: a spinner while there is no user or while loading, the error
// with a retry, the empty state, or the tickets under their count (pull down to reload), and
// the add button when there is a user.
Item {
    id: root

    property bool hasUser: false
    property ThemeColors colors: Theme.colors
    readonly property TicketsListModel model: listModel
    readonly property bool wide: Window.window ? Window.window.width >= 600 : width >= 600

    TicketsListModel {
        id: listModel

        hasUser: root.hasUser
        navigator: AppNavigator
    }

    Spinner {
        objectName: "listSpinner"
        anchors.centerIn: parent
        running: visible
        visible: !listModel.hasUser || listModel.loading
    }

    Column {
        objectName: "listError"
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 400)
        spacing: 8
        visible: listModel.hasUser && !listModel.loading && listModel.errorText !== ""

        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: listModel.errorText
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: Theme.textTheme.bodyMedium
            color: root.colors.error
        }
        Button {
            objectName: "retryButton"
            anchors.horizontalCenter: parent.horizontalCenter
            text: "重试"
            flat: true
            focusPolicy: Qt.StrongFocus
            onClicked: listModel.load()
        }
    }

    Column {
        objectName: "listEmpty"
        anchors.centerIn: parent
        spacing: 12
        visible: listModel.hasUser && !listModel.loading && listModel.errorText === ""
                 && listModel.count === 0

        Icon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: "support_agent"
            size: 48
            color: root.colors.onSurfaceVariant
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "暂无工单"
            font: Theme.textTheme.bodyMedium
            color: root.colors.onSurfaceVariant
        }
    }

    TicketList {
        objectName: "ticketList"
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        visible: listModel.hasUser && !listModel.loading && listModel.count > 0
        model: listModel
        headerText: listModel.header
        wide: root.wide
        onTicketActivated: ticketId => listModel.openDetail(ticketId)
        onReloadRequested: listModel.load()
    }

    AddFloatingButton {
        objectName: "addTicket"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        visible: listModel.hasUser
        onClicked: listModel.openCreate()
    }
}
