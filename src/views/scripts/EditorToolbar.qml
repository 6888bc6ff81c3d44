import QtQuick
import QtQuick.Controls
import Tavrix.Widgets
import Tavrix.L10n

// The editor's bar: back, the title field ("Unnamed" when empty), save, import and the menu
// with search, undo and redo.
Rectangle {
    id: root

    property alias titleField: titleField
    property bool canSave: false
    property bool canUndo: false
    property bool canRedo: false
    property ThemeColors colors: Theme.colors

    signal backRequested()
    signal saveRequested()
    signal importRequested()
    signal searchRequested()
    signal undoRequested()
    signal redoRequested()

    height: 56
    color: colors.surface

    ToolbarIconButton {
        id: back

        objectName: "editorBack"
        x: 4
        anchors.verticalCenter: parent.verticalCenter
        iconName: "arrow_back"
        ToolTip.text: AppLocalizations.back
        onClicked: root.backRequested()
    }
    TextField {
        id: titleField

        objectName: "titleField"
        anchors.left: back.right
        anchors.leftMargin: 8
        anchors.right: actions.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        placeholderText: AppLocalizations.unnamed
        Accessible.name: AppLocalizations.name
        font: Theme.textTheme.titleLarge
        color: root.colors.onSurface
        background: null
    }
    ActionRow {
        id: actions

        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter

        ToolbarIconButton {
            objectName: "saveButton"
            iconName: "save"
            enabled: root.canSave
            iconColor: enabled ? root.colors.onSurfaceVariant
                               : Qt.rgba(root.colors.onSurface.r, root.colors.onSurface.g,
                                         root.colors.onSurface.b, 0.38)
            ToolTip.text: AppLocalizations.save
            ToolTip.visible: hovered
            onClicked: root.saveRequested()
        }
        ToolbarIconButton {
            objectName: "importButton"
            iconName: "arrow_downward"
            ToolTip.text: AppLocalizations.importText
            ToolTip.visible: hovered
            onClicked: root.importRequested()
        }
        CommonPopupBox {
            id: more

            popup: root.canUndo ? (root.canRedo ? menuBoth : menuUndo)
                                : (root.canRedo ? menuRedo : menuNone)
            onClosed: (value, hasValue) => {
                if (!hasValue)
                    return
                if (value === 0)
                    Qt.callLater(root.searchRequested)
                else if (value === 1)
                    root.undoRequested()
                else
                    root.redoRequested()
            }

            ToolbarIconButton {
                objectName: "moreButton"
                iconName: "more_vert"
                ToolTip.text: AppLocalizations.more
                onClicked: more.open(Qt.point(-20, 20))
            }
        }
    }

    // The menu with undo and redo as far as they can go.
    Component {
        id: menuBoth

        CommonPopupMenu {
            objectName: "editorMenu"
            items: [
                PopupMenuItem { label: AppLocalizations.search; icon: "search" },
                PopupMenuItem { label: AppLocalizations.undo; icon: "undo" },
                PopupMenuItem { label: AppLocalizations.redo; icon: "redo" }
            ]
        }
    }
    Component {
        id: menuUndo

        CommonPopupMenu {
            objectName: "editorMenu"
            items: [
                PopupMenuItem { label: AppLocalizations.search; icon: "search" },
                PopupMenuItem { label: AppLocalizations.undo; icon: "undo" },
                PopupMenuItem { label: AppLocalizations.redo; icon: "redo"; enabled: false }
            ]
        }
    }
    Component {
        id: menuRedo

        CommonPopupMenu {
            objectName: "editorMenu"
            items: [
                PopupMenuItem { label: AppLocalizations.search; icon: "search" },
                PopupMenuItem { label: AppLocalizations.undo; icon: "undo"; enabled: false },
                PopupMenuItem { label: AppLocalizations.redo; icon: "redo" }
            ]
        }
    }
    Component {
        id: menuNone

        CommonPopupMenu {
            objectName: "editorMenu"
            items: [
                PopupMenuItem { label: AppLocalizations.search; icon: "search" },
                PopupMenuItem { label: AppLocalizations.undo; icon: "undo"; enabled: false },
                PopupMenuItem { label: AppLocalizations.redo; icon: "redo"; enabled: false }
            ]
        }
    }
}
