import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavrix.Widgets
import Tavrix.Views.Tickets

// One ticket's conversation, kept current while it is open; the reply bar and the close
// action exist only while the ticket is open. Enter in the reply field sends.
CommonScaffold {
    id: root

    property int ticketId: 0
    property int sheetType: Route.Page
    readonly property TicketDetailModel model: detail
    // The close question on screen, while there is one.
    property Route _closeRoute: null

    signal done(var value)

    // With a reply typed and not sent, the question says so and offers to send it first;
    // Cancel (the default) keeps the ticket open with the reply. One question at a time.
    function askClose(unsentReply) {
        if (_closeRoute)
            return
        _closeRoute = Navigator.showDialog(closeDialog, unsentReply ? {
            message: "您的回复尚未发送。发送并关闭后，客服将无法再回复此工单。",
            confirmText: "发送并关闭"
        } : {})
    }

    title: detail.title
    actions: [
        Button {
            objectName: "closeTicketButton"
            visible: detail.hasTicket && detail.open
            flat: true
            text: "关闭"
            focusPolicy: Qt.StrongFocus
            onClicked: detail.requestClose()
        }
    ]

    TicketDetailModel {
        id: detail

        ticketId: root.ticketId
        messenger: SnackMessenger
        onCloseConfirmationRequested: unsentReply => root.askClose(unsentReply)
        onFinished: root.done(undefined)
    }
    // The answer reaches the page only while it is there: a page closed (its ticket closed, the
    // session ended) while the question was open hears nothing of it.
    Connections {
        target: root._closeRoute

        function onDone(value, hasValue) {
            root._closeRoute = null
            detail.confirmClose(hasValue && value === true)
        }
    }
    LeaveGuard {
        edited: detail.open && detail.hasInput
        draftKey: "ticket.reply." + root.ticketId
        draft: ({ reply: detail.replyText })
        onDraftRestored: fields => detail.replyText = fields.reply
    }

    Component {
        id: closeDialog

        MessageDialog {
            objectName: "closeQuestion"
            title: "关闭工单"
            message: "客服将无法回复此工单，确定关闭吗？"
            cancelText: "取消"
            confirmText: "关闭工单"
        }
    }

    Spinner {
        objectName: "detailSpinner"
        anchors.centerIn: parent
        running: visible
        visible: detail.loading
    }
    Text {
        objectName: "missingTicket"
        anchors.centerIn: parent
        visible: !detail.loading && !detail.hasTicket
        text: "工单不存在"
        font: Theme.textTheme.bodyLarge
        color: Theme.colors.onSurfaceVariant
    }

    ColumnLayout {
        anchors.fill: parent
        visible: !detail.loading && detail.hasTicket
        spacing: 0

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: strip.implicitHeight + 20
            readonly property color tone: Theme.colors.surfaceContainerHighest
            color: Qt.rgba(tone.r, tone.g, tone.b, 0.35)

            Column {
                id: strip

                x: 16
                y: 10
                width: parent.width - 32
                spacing: 4

                Text {
                    objectName: "statusLine"
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                    text: "状态：" + detail.statusText
                    font: Theme.textTheme.bodyMedium
                    color: Theme.colors.onSurface
                }
                Text {
                    objectName: "updatedLine"
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                    text: "更新时间：" + detail.updatedText
                    font: Theme.textTheme.bodySmall
                    color: Theme.colors.onSurfaceVariant
                }
            }
        }

        TicketConversation {
            objectName: "conversation"
            Layout.fillWidth: true
            Layout.fillHeight: true
            messages: detail.messages
        }

        TicketReplyBar {
            objectName: "replyBar"
            Layout.fillWidth: true
            visible: detail.open
            text: detail.replyText
            sending: detail.sending
            onEdited: value => detail.replyText = value
            onSend: detail.reply()
        }
    }
}
