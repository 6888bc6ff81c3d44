import QtQuick
import QtQuick.Controls
import Tavrix.Widgets
import Tavrix.L10n
import Tavrix.Views.Connections

// The requests the core pushed, newest at the top, narrowed by the search text and the chain
// chips; clearing and the auto-scroll toggle.
CommonScaffold {
    id: root

    property alias model: viewModel

    objectName: "requestsView"
    title: AppLocalizations.requests
    searchable: true
    onSearch: text => viewModel.search(text)
    onKeywordsUpdated: keywords => viewModel.setKeywords(keywords)

    RequestsViewModel {
        id: viewModel

        source: ConnectionsSource
    }

    actions: [
        ToolbarIconButton {
            objectName: "clearButton"
            iconName: "delete_sweep"
            ToolTip.text: AppLocalizations.clearAll
            onClicked: viewModel.clearRequests()
        },
        ToolbarToggleButton {
            objectName: "autoScrollButton"
            iconName: "vertical_align_top"
            on: viewModel.autoScrollToEnd
            ToolTip.text: AppLocalizations.autoScroll
            onClicked: viewModel.autoScrollToEnd = !viewModel.autoScrollToEnd
        }
    ]

    Component {
        id: detailSheet

        TrackerInfoDetailSheet {}
    }

    NullStatus {
        objectName: "emptyText"
        anchors.centerIn: parent
        visible: viewModel.count === 0
        label: AppLocalizations.nullTip(AppLocalizations.requests)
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

                objectName: "requestList"
                width: parent.width
                // Rows have a fixed height (TrackerInfoItem's), so no layout is needed for this.
                height: Math.min(parent.height,
                                 count * (Theme.measure.bodyMediumHeight + Theme.measure.bodyLargeHeight
                                          + Theme.measure.bodySmallHeight + 20 + 48))
                clip: true
                verticalLayoutDirection: ListView.BottomToTop
                // Read from the top, as drawn.
                ReadingOrder.drawn: true
                boundsBehavior: Flickable.StopAtBounds
                // No highlight is drawn: without this, the view would glide an empty one after the
                // current row whenever rows come and go, drawing frames for nothing.
                highlightFollowsCurrentItem: false
                // The arrows move the current row (drawn order, also bottom to top) and the focus
                // with it.
                keyNavigationEnabled: true
                onCurrentItemChanged: {
                    if (activeFocus && currentItem && !currentItem.activeFocus)
                        currentItem.forceActiveFocus(Qt.TabFocusReason)
                }
                model: viewModel.requests
                reuseItems: true
                ScrollBar.vertical: CommonScrollBar {}
                Component.onCompleted: positionViewAtEnd()

                delegate: TrackerInfoItem {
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
        function onOpenRequested(id) {
            Navigator.showExtend(detailSheet, {
                title: AppLocalizations.details(AppLocalizations.request),
                detail: viewModel.requests.detail(id)
            })
        }
    }
}
