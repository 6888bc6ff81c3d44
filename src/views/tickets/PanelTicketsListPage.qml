import QtQuick
import QtQuick.Controls
import Tavrix.Widgets
import Tavrix.Views.Tickets

// The user's tickets. Embedded in a host's scaffold it is only the body; as a page of its
// own it has the title bar "我的工单" with a refresh button. Without a user it waits.
Item {
    id: root

    property bool embedded: false
    property bool hasUser: false
    // Whose tickets they are; the account page passes it along with hasUser.
    property string userEmail
    property int sheetType: Route.Page
    readonly property TicketsListModel model: body.model

    signal done(var value)

    CommonScaffold {
        anchors.fill: parent
        visible: !root.embedded
        title: "我的工单"
        actions: [
            ToolbarIconButton {
                objectName: "refreshButton"
                iconName: "refresh"
                enabled: root.hasUser && !body.model.loading
                ToolTip.visible: hovered
                ToolTip.text: "刷新"
                Accessible.name: "刷新"
                onClicked: body.model.load()
            }
        ]
    }
    TicketsListBody {
        id: body

        anchors.fill: parent
        anchors.topMargin: root.embedded ? 0 : 56
        hasUser: root.hasUser
        focus: true
    }
}
