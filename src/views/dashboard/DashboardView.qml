import QtQuick
import QtQuick.Controls
import Tavrix.Widgets
import Tavrix.L10n
import Tavrix.Views.Dashboard

// The dashboard: the user's cards in a grid whose columns follow the width. The edit button
// switches to the editable grid (reorder, delete, add through the add sheet); a long press on
// it outside edit mode renames the page. A back action in edit mode leaves edit mode.
CommonScaffold {
    id: root

    readonly property DashboardViewModel model: viewModel
    readonly property real spacing: DashboardContext.spacing(Theme.sizeScale)
    // The edit grid, the title dialog and the add sheet are loaded by address when first
    // used, so their types (and those they use) are not loaded with the dashboard.
    readonly property var editGrid: editLoader.item
    property Route _titleRoute: null
    property Route _addRoute: null
    property Component _titleDialog: null
    property Component _addSheet: null

    function toggleEditing() {
        // Without an edit grid there is no order to keep: the stored cards stay as they are.
        viewModel.toggleEditing(editGrid ? editGrid.order() : null)
    }

    function openTitleDialog() {
        if (viewModel.editing || _titleRoute)
            return
        if (!_titleDialog)
            _titleDialog = Qt.createComponent("DashboardTitleDialog.qml")
        _titleRoute = Navigator.showDialog(_titleDialog, {
            value: viewModel.customTitle,
            appName: DashboardContext.appName
        })
    }

    function openAddSheet() {
        if (_addRoute)
            return
        if (!_addSheet)
            _addSheet = Qt.createComponent("AddCardsSheet.qml")
        _addRoute = Navigator.showSheet(_addSheet, { model: viewModel })
    }

    objectName: "dashboardView"
    title: viewModel.customTitle !== "" ? viewModel.customTitle : AppLocalizations.dashboard
    actions: [
        // It only shows the state: a reader reads it as a text, nothing presses it.
        Item {
            objectName: "statusDot"
            implicitWidth: 40
            implicitHeight: 48
            ToolTip.visible: dotHover.hovered
            ToolTip.text: viewModel.running ? AppLocalizations.start : AppLocalizations.stop
            Accessible.role: Accessible.StaticText
            Accessible.name: ToolTip.text

            HoverHandler {
                id: dotHover
            }
            Rectangle {
                anchors.centerIn: parent
                width: 12
                height: 12
                radius: 6
                color: viewModel.running ? "#4CAF50" : "transparent"
                border.width: viewModel.running ? 0 : 2
                border.color: Qt.rgba(Theme.colors.onSurfaceVariant.r, Theme.colors.onSurfaceVariant.g,
                                      Theme.colors.onSurfaceVariant.b, 0.4)
            }
        },
        ToolbarIconButton {
            objectName: "addCardButton"
            visible: viewModel.editing && viewModel.addableCards.length > 0
            iconName: "add_circle"
            Accessible.name: AppLocalizations.add
            onClicked: root.openAddSheet()
        },
        ToolbarIconButton {
            objectName: "editButton"
            iconName: viewModel.editing ? "save" : "edit"
            Accessible.name: viewModel.editing ? AppLocalizations.save : AppLocalizations.edit
            onClicked: root.toggleEditing()
            onPressAndHold: root.openTitleDialog()
        }
    ]

    DashboardViewModel {
        id: viewModel

        context: DashboardContext
        viewWidth: root.width
        onAddRequested: kind => {
            if (root.editGrid)
                root.editGrid.add(kind)
        }
    }
    Connections {
        target: root._titleRoute

        function onDone(value, hasValue) {
            root._titleRoute = null
            if (hasValue)
                viewModel.updateTitle(String(value))
        }
    }
    Connections {
        target: root._addRoute

        function onDone() {
            root._addRoute = null
        }
    }

    // In edit mode a back action leaves edit mode (keeping the order) and stays here.
    CommonPopScope {
        blocking: viewModel.editing
        onPopRequested: root.toggleEditing()
    }
    Loader {
        active: viewModel.editing
        sourceComponent: SystemBackBlock {}
    }

    Flickable {
        objectName: "dashboardBody"
        width: parent ? parent.width : 0
        height: parent ? parent.height : 0
        contentWidth: width
        contentHeight: (viewModel.editing ? editLoader.implicitHeight : viewGrid.implicitHeight) + 32
        clip: true
        ScrollBar.vertical: CommonScrollBar {}

        Grid {
            id: viewGrid

            objectName: "dashboardGrid"
            x: 16
            y: 16
            width: parent.width - 32
            visible: !viewModel.editing
            crossAxisCount: viewModel.columns
            mainAxisSpacing: root.spacing
            crossAxisSpacing: root.spacing

            Repeater {
                model: viewModel.editing ? [] : viewModel.shownCards

                DashboardCardItem {
                    required property int modelData

                    kind: modelData
                }
            }
        }
        Loader {
            id: editLoader

            x: 16
            y: 16
            width: parent.width - 32
            active: viewModel.editing
            source: "DashboardEditGrid.qml"
            onLoaded: root.editGrid.start(viewModel.shownCards)
        }
        Connections {
            target: root.editGrid

            function onEdited(order) {
                viewModel.save(order)
            }
        }
        Binding {
            target: editLoader.item
            property: "columns"
            value: viewModel.columns
            when: editLoader.item !== null
        }
        Binding {
            target: editLoader.item
            property: "spacing"
            value: root.spacing
            when: editLoader.item !== null
        }
    }
}
