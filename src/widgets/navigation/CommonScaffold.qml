import QtQuick
import QtQuick.Controls
import Tavrix.Enums
import Tavrix.Widgets
import Tavrix.L10n

// The frame of a page: a toolbar 56 high with the title, the page's actions and, on a
// searchable page, a search button that turns the title into a search field; a busy line under
// the toolbar in the mobile layout; the keyword chips; the body; a floating button.
//
// While searching, the page's actions give way to a close button, and the back action (Escape,
// the back arrow, a pop attempt) leaves search mode before it may leave the page; the
// application's own back handling is blocked meanwhile.
FocusScope {
    id: root

    property string title
    default property alias body: bodyHolder.data
    // The page's toolbar actions, in order.
    property alias actions: pageActions.children
    // A ready toolbar replacing the built one (title, actions and search are then its own).
    property Component appBar: null
    property color backgroundColor: Theme.colors.surface
    property Component floatingActionButton: null
    // The page can be searched: the search text comes out of search(text).
    property bool searchable: false
    // The application is busy; shown as a line only in the mobile layout.
    property bool loading: Navigator.loading
    property bool mobile: Navigator.mobile
    // The leading back button when the page stands in a route that can be left.
    property bool automaticallyImplyLeading: true
    readonly property CommonScaffoldState scaffoldState: pageState
    readonly property bool searching: pageState.searching
    property ThemeColors colors: Theme.colors
    property Route _route: null

    signal search(string text)
    // The whole keyword list, after every change and once at the start.
    signal keywordsUpdated(var keywords)

    // What each keyword chip shows, so that the chips need nothing from outside.
    function _chips(keywords) {
        const chips = []
        for (let i = 0; i < keywords.length; ++i)
            chips.push({ keyword: keywords[i], state: pageState })
        return chips
    }

    function addKeyword(keyword) {
        pageState.addKeyword(keyword)
    }

    Component.onCompleted: _route = Navigator.routeOf(root)

    CommonScaffoldState {
        id: pageState

        searchable: root.searchable
        onSearch: text => root.search(text)
        onKeywordsUpdated: keywords => root.keywordsUpdated(keywords)
    }

    Rectangle {
        anchors.fill: parent
        color: root.backgroundColor
    }

    // While searching: back leaves search mode first, and the application may not exit.
    BackBlockHold {
        active: pageState.searching && root.appBar === null
    }
    CommonPopScope {
        blocking: pageState.searching && root.appBar === null
        onPopRequested: pageState.exitSearch()
    }

    Item {
        id: toolbarArea

        objectName: "toolbar"
        width: parent.width
        height: 56
        z: 1

        Loader {
            anchors.fill: parent
            active: root.appBar !== null
            sourceComponent: root.appBar
        }

        Rectangle {
            id: builtToolbar

            anchors.fill: parent
            visible: root.appBar === null
            color: !pageState.searching ? root.backgroundColor
                   : Theme.dark ? "#FF212121" : "#FFFFFFFF"
            // Greys that keep 3:1 against the search bar's white or near-black.
            readonly property color iconColor: !pageState.searching ? root.colors.onSurfaceVariant
                                               : Theme.dark ? "#FF9E9E9E" : "#FF757575"

            ToolbarIconButton {
                id: leading

                objectName: "leadingButton"
                x: 4
                anchors.verticalCenter: parent.verticalCenter
                visible: pageState.searching || implied
                readonly property bool implied: root.automaticallyImplyLeading && root._route !== null
                    && (root._route.kind === Route.Page || root._route.kind === Route.SideSheet)
                iconName: "arrow_back"
                iconColor: builtToolbar.iconColor
                ToolTip.text: AppLocalizations.back
                onClicked: {
                    if (pageState.searching)
                        pageState.exitSearch()
                    else
                        Navigator.maybePop(root._route)
                }
            }

            Text {
                objectName: "title"
                visible: !pageState.searching
                anchors.left: leading.visible ? leading.right : parent.left
                anchors.leftMargin: leading.visible ? 8 : 16
                anchors.right: trailing.left
                anchors.verticalCenter: parent.verticalCenter
                text: root.title
                textFormat: Text.PlainText
                elide: Text.ElideRight
                // The page's title is its first heading.
                Accessible.role: Accessible.Heading
                Accessible.name: text
                font: Theme.textTheme.titleLarge
                color: root.colors.onSurface
            }

            TextField {
                id: searchField

                objectName: "searchField"
                visible: pageState.searching
                anchors.left: leading.right
                anchors.leftMargin: 8
                anchors.right: trailing.left
                anchors.verticalCenter: parent.verticalCenter
                placeholderText: AppLocalizations.search
                Accessible.name: AppLocalizations.search
                Accessible.searchEdit: true
                font: Theme.textTheme.titleLarge
                color: root.colors.onSurface
                background: null
                text: pageState.text
                onTextEdited: pageState.text = text
                onVisibleChanged: if (visible) forceActiveFocus()
            }

            ActionRow {
                id: trailing

                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter

                ToolbarIconButton {
                    objectName: "searchButton"
                    visible: root.searchable && !pageState.searching
                    iconName: "search"
                    ToolTip.text: AppLocalizations.search
                    onClicked: pageState.enterSearch()
                }
                Row {
                    id: pageActions

                    objectName: "pageActions"
                    visible: !pageState.searching && children.length > 0
                    spacing: trailing.space
                }
                ToolbarIconButton {
                    objectName: "closeButton"
                    visible: pageState.searching
                    iconName: "close"
                    iconColor: builtToolbar.iconColor
                    ToolTip.text: AppLocalizations.close
                    onClicked: pageState.clear()
                }
            }
        }

        ProgressBar {
            objectName: "busyLine"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            visible: root.loading && root.mobile
            indeterminate: true
        }
    }

    Column {
        id: bodyColumn

        anchors.top: toolbarArea.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom

        Flow {
            id: keywords

            objectName: "keywords"
            width: parent.width
            visible: pageState.keywords.length > 0
            height: visible ? implicitHeight : 0
            padding: 16
            spacing: 8

            Repeater {
                model: root._chips(pageState.keywords)

                CommonChip {
                    required property var modelData

                    type: ChipType.Delete
                    interactive: true
                    label: modelData.keyword
                    onClicked: modelData.state.deleteKeyword(modelData.keyword)
                }
            }
        }
        Item {
            id: bodyHolder

            width: parent.width
            height: parent.height - keywords.height
            clip: true
        }
    }

    Loader {
        objectName: "floatingButton"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 16
        sourceComponent: root.floatingActionButton
    }
}
