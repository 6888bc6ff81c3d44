import QtQuick
import QtQuick.Controls
import Tavrix.Widgets
import Tavrix.L10n
import Tavrix.Views.CoreSettings

// The forwarding tunnels: one card per entry with its summary and a delete button (at once, no
// confirmation), a tap edits the entry, the add button adds one; "No Data" when there is none.
FloatLayout {
    id: root

    readonly property TunnelsModel model: tunnels
    property Route _route: null

    function openDialog(index) {
        if (_route)
            return
        const fields = tunnels.fields(index)
        fields.model = tunnels
        fields.index = index
        _route = Navigator.showDialog(addDialog, fields)
        _route.done.connect(() => root._route = null)
    }

    objectName: "tunnelListView"

    TunnelsModel {
        id: tunnels

        context: CoreSettingsSource
    }
    Component {
        id: addDialog

        TunnelDialog {}
    }

    floatingChild: Component {
        AddFloatingButton {}
    }
    Connections {
        target: root.floatingItem as AddFloatingButton

        function onClicked() {
            root.openDialog(-1)
        }
    }

    Text {
        objectName: "noData"
        anchors.centerIn: parent
        visible: tunnels.count === 0
        text: AppLocalizations.noData
        textFormat: Text.PlainText
        font: Theme.textTheme.bodyMedium
        color: Style.opacity(Theme.colors.onSurface, 60)
    }
    ListView {
        objectName: "tunnelList"
        anchors.fill: parent
        topMargin: 16
        bottomMargin: 80
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        visible: tunnels.count > 0
        model: tunnels
        ScrollBar.vertical: CommonScrollBar {}

        delegate: Item {
            id: entry

            required property int index
            required property string displayText
            readonly property TunnelsModel tunnelModel: ListView.view ? ListView.view.model
                                                                         as TunnelsModel : null
            property Route _route: null

            function edit() {
                if (!tunnelModel || _route)
                    return
                const fields = tunnelModel.fields(index)
                fields.model = tunnelModel
                fields.index = index
                _route = Navigator.showDialog(editDialog, fields)
                _route.done.connect(() => entry._route = null)
            }

            objectName: "tunnel_" + index
            width: ListView.view ? ListView.view.width : 0
            height: card.implicitHeight + 8

            Component {
                id: editDialog

                TunnelDialog {}
            }
            CommonCard {
                id: card

                x: 16
                y: 4
                width: parent.width - 32
                interactive: true
                Accessible.name: entry.displayText
                onClicked: entry.edit()

                ListItem {
                    width: parent.width
                    leftPadding: 16
                    rightPadding: 64
                    title: entry.displayText
                }
            }
            ToolbarIconButton {
                objectName: "deleteTunnel"
                anchors.right: card.right
                anchors.rightMargin: 8
                anchors.verticalCenter: card.verticalCenter
                iconName: "delete_outline"
                ToolTip.text: AppLocalizations.deleteText
                ToolTip.visible: hovered
                onClicked: if (entry.tunnelModel) entry.tunnelModel.remove(entry.index)
            }
        }
    }
}
