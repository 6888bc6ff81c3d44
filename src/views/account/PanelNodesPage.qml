import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavrix.Widgets
import Tavrix.Views.Account

// The provider's nodes: the counts, then one card per node in two columns from 320 wide.
CommonScaffold {
    id: root

    property alias model: viewModel
    // The presentation the navigator shows the page in.
    property int sheetType: Route.Page
    readonly property var nodeList: viewModel.nodes

    title: "节点状态"
    actions: [
        ToolbarIconButton {
            objectName: "refreshButton"
            iconName: "refresh"
            enabled: !viewModel.loading
            ToolTip.visible: hovered
            ToolTip.text: "刷新"
            onClicked: viewModel.reload()
        }
    ]

    Component.onCompleted: viewModel.reload()

    NodesViewModel {
        id: viewModel

        api: PanelPages
    }

    PageStateView {
        anchors.fill: parent
        loading: viewModel.loading
        errorText: viewModel.errorText
        empty: viewModel.nodes.length === 0
        emptyIcon: "dns"
        emptyText: "暂无节点数据"
        onRetry: viewModel.reload()

        Flickable {
            id: flick

            objectName: "nodeList"
            anchors.fill: parent
            contentWidth: width
            contentHeight: column.implicitHeight + 32
            boundsBehavior: Flickable.DragOverBounds
            clip: true
            ScrollBar.vertical: CommonScrollBar {}

            Column {
                id: column

                x: 16
                y: 16
                width: flick.width - 32
                spacing: 12

                Row {
                    spacing: 8

                    Repeater {
                        model: [
                            { text: viewModel.totalText, dot: "transparent", colors: root.colors },
                            { text: viewModel.onlineText, dot: "#4caf50", colors: root.colors },
                            { text: viewModel.offlineText, dot: "#f44336", colors: root.colors }
                        ]

                        Rectangle {
                            id: chip

                            required property var modelData

                            implicitWidth: chipRow.implicitWidth + 20
                            implicitHeight: 30
                            radius: 8
                            color: "transparent"
                            border.width: 1
                            border.color: modelData.colors.outlineVariant
                            objectName: "nodeCount"
                            Accessible.role: Accessible.StaticText
                            Accessible.name: modelData.text

                            Row {
                                id: chipRow

                                anchors.centerIn: parent
                                spacing: 6

                                Rectangle {
                                    visible: chip.modelData.dot !== "transparent"
                                    anchors.verticalCenter: parent.verticalCenter
                                    width: 8
                                    height: 8
                                    radius: 4
                                    color: chip.modelData.dot
                                }
                                Text {
                                    text: chip.modelData.text
                                    textFormat: Text.PlainText
                                    font: Theme.textTheme.labelLarge
                                    color: chip.modelData.colors.onSurface
                                }
                            }
                        }
                    }
                }
                Flow {
                    id: cards

                    readonly property int columns: PanelPageLayout.nodeColumns(width)
                    readonly property real cardWidth: PanelPageLayout.tileWidth(width, columns, 12)

                    width: parent.width
                    spacing: 12

                    Repeater {
                        model: root.nodeList.map(node => ({ node: node, width: cards.cardWidth }))

                        NodeCard {
                            required property var modelData

                            objectName: "nodeCard"
                            width: modelData.width
                            node: modelData.node
                        }
                    }
                }
            }
        }
    }
}
