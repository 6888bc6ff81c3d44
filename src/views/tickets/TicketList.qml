import QtQuick
import QtQuick.Controls
import Tavrix.Widgets

// The list of ticket cards under the count header. Pulling it down past its top asks for a
// reload; a card reports its ticket through ticketActivated.
ListView {
    id: root

    property string headerText
    property bool wide: false
    property ThemeColors colors: Theme.colors

    signal ticketActivated(int ticketId)
    signal reloadRequested()

    topMargin: 8
    bottomMargin: 12 + 72
    spacing: 8
    clip: true
    keyNavigationEnabled: true
    ScrollBar.vertical: CommonScrollBar {}
    onDragEnded: if (contentY < -originY - topMargin - 72) reloadRequested()

    header: Text {
        readonly property TicketList list: ListView.view as TicketList

        objectName: "listHeader"
        Accessible.role: Accessible.StaticText
        Accessible.name: text
        width: list ? list.width : 0
        leftPadding: 2
        bottomPadding: 10
        text: list ? list.headerText : ""
        font: Theme.textTheme.labelMedium
        color: list ? list.colors.onSurfaceVariant : "transparent"
    }
    delegate: TicketCard {
        required property var model
        readonly property TicketList list: ListView.view as TicketList

        objectName: "ticketCard"
        width: list ? list.width : 0
        wide: list ? list.wide : false
        subject: model.subject
        statusText: model.statusText
        levelText: model.levelText
        timeText: model.timeText
        open: model.open
        onClicked: if (list) list.ticketActivated(model.ticketId)
    }
}
