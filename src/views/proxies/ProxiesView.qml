import QtQuick
import QtQuick.Controls
import Tavrix.Widgets
import Tavrix.L10n
import Tavrix.Views.Proxies

// The proxies screen: the groups of the running core in the layout of the stored style, with
// a search of its own over the proxies' names, the update of the nodes from the panel, the
// scroll to the current group's choice (tab layout), the menu of the proxies' settings and
// the delay test of the current group (tab layout). Picking a proxy closes the page and shows
// the dashboard.
CommonScaffold {
    id: root

    property ProxiesSource source: ProxiesSource
    readonly property ProxiesViewModel viewModel: screen

    // A more-menu entry was chosen: "settings", "providers", "advancedSettings" or
    // "iconConfiguration".
    signal menuEntryRequested(string entry)

    // The views of the more-menu, by entry, loaded by name the first time each opens: the
    // page (and the types loaded for it before it opens) does without them until then.
    readonly property var _sheetNames: ({
        settings: "ProxiesSettingsSheet",
        providers: "ProvidersView",
        advancedSettings: "ProxiesAdvancedSettings",
        iconConfiguration: "IconConfigView"
    })
    property var _sheets: ({})

    // Opens the sheet of a more-menu entry.
    function openMenuEntry(entry) {
        menuEntryRequested(entry)
        const name = _sheetNames[entry]
        if (name === undefined)
            return
        if (!_sheets[entry])
            _sheets[entry] = Qt.createComponent(Navigator.pageUrl(name))
        if (entry === "settings")
            Navigator.showSheet(_sheets[entry], {}, true)
        else
            Navigator.showExtend(_sheets[entry])
    }

    objectName: "proxiesView"
    title: AppLocalizations.proxies
    searchable: true
    onSearch: text => screen.query = text

    ProxiesViewModel {
        id: screen

        source: root.source
        viewWidth: root.width
        bodyMediumHeight: Theme.measure.bodyMediumHeight
        bodySmallHeight: Theme.measure.bodySmallHeight
        labelSmallHeight: Theme.measure.labelSmallHeight

        onCloseRequested: {
            const route = Navigator.routeOf(root)
            if (route && route !== Navigator.rootRoute) {
                Navigator.dismiss(route)
                screen.returnToDashboard()
            }
        }
    }

    actions: [
        ToolbarIconButton {
            objectName: "updateNodesButton"
            enabled: !screen.updating
            iconName: screen.updating ? "" : "sync"
            ToolTip.visible: hovered
            ToolTip.text: "更新节点"
            Accessible.name: "更新节点"
            onClicked: screen.updateNodes()

            BusyIndicator {
                anchors.centerIn: parent
                width: 18
                height: 18
                padding: 0
                visible: screen.updating
                running: visible
            }
        },
        ToolbarIconButton {
            objectName: "scrollToSelectedButton"
            visible: screen.tabLayout
            iconName: "adjust"
            ToolTip.text: AppLocalizations.scrollToSelected
            onClicked: body.item && screen.tabLayout ? (body.item as ProxiesTabView).scrollToGroupSelected() : undefined
        },
        CommonPopupBox {
            id: more

            popup: screen.hasProviders ? (screen.tabLayout ? menuProviders : menuProvidersIcons)
                                       : (screen.tabLayout ? menuPlain : menuPlainIcons)
            onClosed: (value, hasValue) => {
                if (hasValue)
                    root.openMenuEntry(screen.menuEntries[value])
            }

            ToolbarIconButton {
                objectName: "moreButton"
                iconName: "more_vert"
                ToolTip.text: AppLocalizations.more
                onClicked: more.open(Qt.point(0, 20))
            }
        }
    ]

    // The layout is made in the background, with its view model from the start, so the page
    // shows at once and the window keeps drawing while the tabs or the list are built.
    Loader {
        id: body

        readonly property url layout: Qt.resolvedUrl(screen.tabLayout ? "ProxiesTabView.qml" : "ProxiesListView.qml")

        objectName: "proxiesBody"
        anchors.fill: parent
        asynchronous: true
        onLayoutChanged: setSource(layout, { viewModel: screen })
        Component.onCompleted: setSource(layout, { viewModel: screen })
    }

    DelayTestButton {
        objectName: "delayTestFab"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        visible: screen.tabLayout && !screen.empty
        running: screen.testing
        onPressed: screen.delayTestCurrentGroup()
    }

    Component {
        id: menuPlain

        CommonPopupMenu {
            items: [
                PopupMenuItem { label: AppLocalizations.settings; icon: "tune" },
                PopupMenuItem { label: AppLocalizations.advancedSettings; icon: "settings_suggest" }
            ]
        }
    }
    Component {
        id: menuProviders

        CommonPopupMenu {
            items: [
                PopupMenuItem { label: AppLocalizations.settings; icon: "tune" },
                PopupMenuItem { label: AppLocalizations.providers; icon: "poll" },
                PopupMenuItem { label: AppLocalizations.advancedSettings; icon: "settings_suggest" }
            ]
        }
    }
    Component {
        id: menuPlainIcons

        CommonPopupMenu {
            items: [
                PopupMenuItem { label: AppLocalizations.settings; icon: "tune" },
                PopupMenuItem { label: AppLocalizations.advancedSettings; icon: "settings_suggest" },
                PopupMenuItem { label: AppLocalizations.iconConfiguration; icon: "style" }
            ]
        }
    }
    Component {
        id: menuProvidersIcons

        CommonPopupMenu {
            items: [
                PopupMenuItem { label: AppLocalizations.settings; icon: "tune" },
                PopupMenuItem { label: AppLocalizations.providers; icon: "poll" },
                PopupMenuItem { label: AppLocalizations.advancedSettings; icon: "settings_suggest" },
                PopupMenuItem { label: AppLocalizations.iconConfiguration; icon: "style" }
            ]
        }
    }
}
