import QtQuick
import QtQuick.Controls
import Tavrix.Widgets
import Tavrix.Views.Tickets

// The messages of a ticket, oldest at the top, held against the bottom and scrolled to the
// newest; a new message scrolls it down again.
Flickable {
    id: root

    property TicketMessagesModel messages

    function scrollToEnd() {
        contentY = Math.max(0, contentHeight - height)
    }

    contentWidth: width
    contentHeight: Math.max(height, column.implicitHeight + 24)
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    ScrollBar.vertical: CommonScrollBar {}
    onContentHeightChanged: scrollToEnd()
    onHeightChanged: scrollToEnd()

    Column {
        id: column

        x: 12
        width: root.width - 24
        y: root.contentHeight - implicitHeight - 12

        Repeater {
            model: root.messages

            MessageBubble {
                required property var model

                width: parent ? parent.width : 0
                text: model.text
                timeText: model.timeText
                isMe: model.isMe
            }
        }
    }
}
