import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavrix.Widgets
import Tavrix.Views.Account

// The user's traffic days, newest first, with the charged total of each; pulling the list
// down reloads. Without a user only "请先登录" shows.
Item {
    id: root

    // Whether a user is logged in (the account page's loaded user), and whose.
    property bool hasUser: false
    property string userEmail
    property alias model: viewModel
    // The presentation the navigator shows the page in.
    property int sheetType: Route.Page
    readonly property var logList: viewModel.logs
    property ThemeColors colors: Theme.colors

    Component.onCompleted: viewModel.reload()

    TrafficViewModel {
        id: viewModel

        api: PanelPages
        hasUser: root.hasUser
    }

    Rectangle {
        anchors.fill: parent
        visible: !root.hasUser
        color: root.colors.surface

        Text {
            objectName: "noUserText"
            anchors.centerIn: parent
            text: "请先登录"
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            font: Theme.textTheme.bodyLarge
            color: root.colors.onSurface
        }
    }

    CommonScaffold {
        anchors.fill: parent
        visible: root.hasUser
        title: "流量明细"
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

        PageStateView {
            anchors.fill: parent
            loading: viewModel.loading
            errorText: viewModel.errorText
            empty: viewModel.logs.length === 0
            emptyText: "暂无记录"
            onRetry: viewModel.reload()

            Flickable {
                id: flick

                objectName: "trafficList"
                anchors.fill: parent
                contentWidth: width
                contentHeight: column.implicitHeight + 24
                boundsBehavior: Flickable.DragOverBounds
                clip: true
                ScrollBar.vertical: CommonScrollBar {}
                // Pulled down far enough and let go: reload.
                onDragEnded: if (contentY < -64) viewModel.reload()

                Column {
                    id: column

                    x: 12
                    y: 12
                    width: flick.width - 24
                    spacing: 8

                    Rectangle {
                        width: parent.width
                        implicitHeight: note.implicitHeight + 24
                        radius: 10
                        color: root.colors.secondaryContainer

                        Column {
                            id: note

                            x: 12
                            y: 12
                            width: parent.width - 24
                            spacing: 4

                            Text {
                                width: parent.width
                                text: "说明：合计流量 = (上行流量 + 下行流量) * 节点倍率"
                                objectName: "trafficNote"
                                Accessible.role: Accessible.StaticText
                                Accessible.name: text
                                wrapMode: Text.Wrap
                                font: Theme.textTheme.bodySmall
                                color: root.colors.onSecondaryContainer
                            }
                            Text {
                                objectName: "countText"
                                Accessible.role: Accessible.StaticText
                                Accessible.name: text
                                text: viewModel.countText
                                font: Theme.textTheme.bodySmall
                                color: root.colors.onSecondaryContainer
                            }
                        }
                    }
                    Repeater {
                        model: root.logList.map(log => ({ log: log, width: column.width }))

                        Rectangle {
                            id: row

                            required property var modelData

                            objectName: "trafficRow"
                            // Read as one text: the day, then the figures under it.
                            Accessible.role: Accessible.StaticText
                            Accessible.name: modelData.log.title + " " + modelData.log.subtitle
                            width: modelData.width
                            implicitHeight: texts.implicitHeight + 20
                            radius: 10
                            color: Theme.colors.surfaceContainerLow

                            Column {
                                id: texts

                                x: 14
                                y: 10
                                width: parent.width - 28
                                spacing: 2

                                Text {
                                    text: row.modelData.log.title
                                    textFormat: Text.PlainText
                                    font: Theme.textTheme.titleSmall
                                    color: Theme.colors.onSurface
                                }
                                Text {
                                    objectName: "trafficSubtitle"
                                    width: parent.width
                                    text: row.modelData.log.subtitle
                                    textFormat: Text.PlainText
                                    wrapMode: Text.Wrap
                                    font: Theme.textTheme.bodySmall
                                    color: Theme.colors.onSurfaceVariant
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
