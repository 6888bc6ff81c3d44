import QtQuick
import QtQuick.Controls
import Tavrix.Widgets
import Tavrix.L10n
import Tavrix.Views.Connections

// The proxy chain of a row as chips that scroll sideways, each narrowing the list to its name,
// and the close button of a closable row after them.
Flickable {
    id: root

    property TrackerInfoListModel rows: null
    property string connectionId
    // What the row shows of its connection: the close button is named after it.
    property string summary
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

            // Drawn as plain rounded rectangles, not as layered chips: a list shows hundreds of
            // them while it scrolls.
            Rectangle {
                id: chip

                required property var modelData
                readonly property ThemeColors colors: Theme.colors

                objectName: "chainChip"
                anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                width: label.implicitWidth + 24
                height: 32
                radius: 8
                color: "transparent"
                border.width: 1
                border.color: colors.outlineVariant

                Rectangle {
                    anchors.fill: parent
                    radius: parent.radius
                    color: chip.colors.onSurfaceVariant
                    opacity: tap.pressed ? 0.1 : hover.hovered ? 0.08 : 0
                }
                Text {
                    id: label

                    anchors.centerIn: parent
                    text: chip.modelData.chain
                    textFormat: Text.PlainText
                    font: Theme.textTheme.bodySmall
                    color: chip.colors.onSurfaceVariant
                }
                HoverHandler {
                    id: hover
                }
                TapHandler {
                    id: tap

                    onTapped: chip.modelData.rows.requestKeyword(chip.modelData.chain)
                }
            }
        }
        ToolbarIconButton {
            objectName: "closeConnectionButton"
            anchors.verticalCenter: parent.verticalCenter
            visible: root.closable
            implicitWidth: 32
            implicitHeight: 32
            padding: 0
            iconName: "block"
            IconTheme.size: 20
            Accessible.name: AppLocalizations.closeTarget(root.summary)
            ToolTip.text: AppLocalizations.close
            onClicked: root.rows.requestClose(root.connectionId)
        }
    }
}
