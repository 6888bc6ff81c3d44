import QtQuick
import QtQuick.Controls
import Tavrix.Widgets
import Tavrix.Views.Connections

// The proxy chain of a row as chips that scroll sideways, each narrowing the list to its name,
// and the close button of a closable row after them.
Flickable {
    id: root

    property TrackerInfoListModel rows: null
    property string connectionId
    property var chains: []
    property bool closable: false

    objectName: "chainStrip"
    contentWidth: chainRow.implicitWidth
    flickableDirection: Flickable.HorizontalFlick
    boundsBehavior: Flickable.StopAtBounds
    clip: true

    Row {
        id: chainRow

        height: root.height
        spacing: 6

        Repeater {
            model: root.chains.map(chain => ({ chain: chain, rows: root.rows }))

            CommonChip {
                required property var modelData

                objectName: "chainChip"
                anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                interactive: true
                label: modelData.chain
                labelFont: Theme.textTheme.bodySmall
                onClicked: modelData.rows.requestKeyword(modelData.chain)
            }
        }
        ToolButton {
            objectName: "closeConnectionButton"
            anchors.verticalCenter: parent.verticalCenter
            visible: root.closable
            implicitWidth: 32
            implicitHeight: 32
            padding: 0
            focusPolicy: Qt.TabFocus
            contentItem: Icon {
                name: "block"
                size: 20
            }
            onClicked: root.rows.requestClose(root.connectionId)
        }
    }
}
