import QtQuick
import QtQuick.Controls
import QtQuick.Dialogs
import Tavrix.Widgets
import Tavrix.L10n
import Tavrix.Views.Logs

// The log lines, newest at the top, narrowed by the search text and the level chips; the log
// level, the auto-scroll toggle and the export (a long press clears the list).
CommonScaffold {
    id: root

    property alias model: viewModel

    objectName: "logsView"
    title: AppLocalizations.logs
    searchable: true
    onSearch: text => viewModel.search(text)
    onKeywordsUpdated: keywords => viewModel.setKeywords(keywords)

    LogsViewModel {
        id: viewModel

        source: LogsSource
    }

    actions: [
        ToolbarIconButton {
            objectName: "logLevelButton"
            iconName: "settings"
            ToolTip.text: AppLocalizations.logLevel
            ToolTip.visible: hovered
            onClicked: {
                const route = Navigator.showDialog(levelDialog, {
                    options: viewModel.logLevels,
                    value: viewModel.logLevel
                })
                route.done.connect((value, hasValue) => {
                    if (hasValue)
                        viewModel.setLogLevel(value)
                })
            }
        },
        ToolbarToggleButton {
            objectName: "autoScrollButton"
            iconName: "vertical_align_top"
            on: viewModel.autoScrollToEnd
            ToolTip.text: AppLocalizations.autoScroll
            onClicked: viewModel.autoScrollToEnd = !viewModel.autoScrollToEnd
        },
        ToolbarIconButton {
            objectName: "exportButton"
            iconName: "save_as"
            ToolTip.text: AppLocalizations.exportLogs
            ToolTip.visible: hovered
            onClicked: saveDialog.open()
            onPressAndHold: viewModel.clearLogs()
        }
    ]

    Component {
        id: levelDialog

        OptionsDialog {
            title: AppLocalizations.logLevel
        }
    }
    Component {
        id: detailDialog

        LogDetailDialog {}
    }

    FileDialog {
        id: saveDialog

        fileMode: FileDialog.SaveFile
        currentFolder: viewModel.exportFolder
        selectedFile: viewModel.exportFolder + "/" + viewModel.proposedFileName
        onAccepted: viewModel.exportTo(selectedFile)
    }

    NullStatus {
        objectName: "emptyText"
        anchors.centerIn: parent
        visible: viewModel.count === 0
        label: AppLocalizations.nullTip(AppLocalizations.logs)
    }

    ScrollToEndBox {
        anchors.fill: parent
        visible: viewModel.count > 0
        flickable: list
        dataSource: [viewModel.revision]
        enable: viewModel.autoScrollToEnd
        onCancelToEnd: viewModel.autoScrollToEnd = false

        // The list is as high as its rows (at most the page), at the top of the page.
        Item {
            ListView {
                id: list

                objectName: "logList"
                width: parent.width
                // Rows have a fixed height (LogItem's), so no layout is needed for this.
                height: Math.min(parent.height, count * (2 * Theme.measure.bodyLargeHeight
                                                         + Theme.measure.labelMediumHeight + 64))
                clip: true
                verticalLayoutDirection: ListView.BottomToTop
                // Read from the top, as drawn.
                ReadingOrder.drawn: true
                boundsBehavior: Flickable.StopAtBounds
                // No highlight is drawn: without this, the view would glide an empty one after the
                // current row whenever rows come and go, drawing frames for nothing.
                highlightFollowsCurrentItem: false
                model: viewModel.lines
                reuseItems: true
                ScrollBar.vertical: CommonScrollBar {}
                Component.onCompleted: positionViewAtEnd()

                delegate: LogItem {
                    width: ListView.view.width
                }
            }
        }
    }

    Connections {
        target: viewModel

        function onKeywordRequested(keyword) {
            root.addKeyword(keyword)
        }
        function onOpenRequested(row) {
            Navigator.showDialog(detailDialog, viewModel.lineAt(row))
        }
    }
}
