import QtQuick
import QtQuick.Controls
import Tavrix.Enums
import Tavrix.Widgets
import Tavrix.L10n

// One script: its name with the current-script radio, and the menu of its actions (edit,
// sync for a script from a URL, delete).
Item {
    id: root

    required property string scriptId
    required property string label
    required property bool current
    required property bool hasUrl
    required property int index

    signal chosen(string scriptId)
    signal editRequested(string scriptId)
    signal syncRequested(string scriptId)
    signal deleteRequested(string label)

    implicitHeight: card.height + 12

    function act(action) {
        if (action === "edit")
            editRequested(scriptId)
        else if (action === "sync")
            syncRequested(scriptId)
        else
            deleteRequested(label)
    }

    CommonCard {
        id: card

        objectName: "scriptCard" + root.index
        x: 16
        y: 6
        width: parent.width - 32
        height: row.implicitHeight
        type: CommonCardType.Filled
        radius: 16
        // Its row and its menu button take their own taps.
        interactive: true
        hoverEnabled: false
        focusPolicy: Qt.NoFocus
        // The row inside is the control a reader acts on.
        Accessible.ignored: true
        onClicked: root.chosen(root.scriptId)

        Item {
            implicitHeight: row.implicitHeight

            ListItem {
                id: row

                objectName: "scriptRow"
                width: parent.width
                leftPadding: 12
                rightPadding: 12 + 48
                title: root.label
                delegate: RadioDelegate {
                    value: root.scriptId
                    groupValue: root.current ? root.scriptId : ""
                    onChanged: value => root.chosen(String(value))
                }
            }
            CommonPopupBox {
                id: box

                anchors.right: parent.right
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                popup: root.hasUrl ? menuWithSync : menu
                onClosed: (value, hasValue) => {
                    if (!hasValue)
                        return
                    const actions = root.hasUrl ? ["edit", "sync", "delete"] : ["edit", "delete"]
                    // After the menu's route is gone, so that a page or dialog opened for the
                    // action stands on top.
                    Qt.callLater(root.act, actions[value])
                }

                ToolbarIconButton {
                    objectName: "scriptMenuButton"
                    iconName: "more_vert"
                    ToolTip.text: AppLocalizations.more
                    onClicked: box.open(Qt.point(0, 20))
                }
            }
        }
    }

    Component {
        id: menu

        CommonPopupMenu {
            objectName: "scriptMenu"
            items: [
                PopupMenuItem { label: AppLocalizations.edit; icon: "edit" },
                PopupMenuItem { label: AppLocalizations.deleteText; icon: "delete" }
            ]
        }
    }
    Component {
        id: menuWithSync

        CommonPopupMenu {
            objectName: "scriptMenu"
            items: [
                PopupMenuItem { label: AppLocalizations.edit; icon: "edit" },
                PopupMenuItem { label: AppLocalizations.sync; icon: "sync" },
                PopupMenuItem { label: AppLocalizations.deleteText; icon: "delete" }
            ]
        }
    }
}
