import QtQuick
import QtQuick.Controls
import Tavrix.Widgets
import Tavrix.L10n
import Tavrix.Views.Connections

// The core's live connections, refreshed about once a second, narrowed by the search text and
// the chain chips; each row closes its connection, the toolbar closes them all.
CommonScaffold {
    id: root

    property alias model: viewModel

    objectName: "connectionsView"
    title: AppLocalizations.connections
    searchable: true
    onSearch: text => viewModel.search(text)
    onKeywordsUpdated: keywords => viewModel.setKeywords(keywords)

    ConnectionsViewModel {
        id: viewModel

        source: ConnectionsSource
    }

    actions: [
        ToolbarIconButton {
            objectName: "closeAllButton"
            iconName: "delete_sweep"
            ToolTip.text: AppLocalizations.closeAll
            onClicked: viewModel.closeAll()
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
        label: AppLocalizations.nullTip(AppLocalizations.connections)
    }

    ListView {
        id: list

        objectName: "connectionList"
        anchors.fill: parent
        visible: viewModel.count > 0
        clip: true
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
        model: viewModel.connections
        reuseItems: true
        ScrollBar.vertical: CommonScrollBar {}

        delegate: TrackerInfoItem {
            width: ListView.view.width
            closable: true
        }
    }

    Connections {
        target: viewModel

        function onKeywordRequested(keyword) {
            root.addKeyword(keyword)
        }
        function onCloseRequested(id) {
            viewModel.closeConnection(id)
        }
        function onOpenRequested(id) {
            Navigator.showExtend(detailSheet, {
                title: AppLocalizations.details(AppLocalizations.connection),
                detail: viewModel.connections.detail(id)
            })
        }
    }
}
