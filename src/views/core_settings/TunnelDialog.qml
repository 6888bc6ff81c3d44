import QtQuick
import Tavrix.Widgets
import Tavrix.L10n
import Tavrix.Views.CoreSettings

// Adds (index -1) or edits one forwarding tunnel. Save writes it and closes, or keeps the
// dialog open with a message when the listen address or the target is empty.
CommonDialog {
    id: root

    property TunnelsModel model: null
    property int index: -1
    property string network
    property string address
    property string target
    property string proxy

    function save() {
        if (!model)
            return
        const error = model.save(index, networkField.text, addressField.text, targetField.text,
                                 proxyField.text)
        if (error === "")
            done(true)
        else
            snackBar.show(error, 1500)
    }

    objectName: "tunnelDialog"
    title: index < 0 ? AppLocalizations.addTunnel : AppLocalizations.editTunnel
    // One draft per tunnel edited, and one for a new tunnel.
    draftKey: "dialog.tunnel." + index
    Component.onCompleted: {
        networkField.text = network
        addressField.text = address
        targetField.text = target
        proxyField.text = proxy
        networkField.focusField()
    }

    Column {
        width: parent.width
        spacing: 16

        DialogTextField {
            id: networkField

            objectName: "networkField"
            width: parent.width
            label: AppLocalizations.tunnelNetwork
            hintText: AppLocalizations.tunnelNetworkHint
            onSubmitted: root.save()
            onTabbed: forward => root.moveFocus(forward)
        }
        DialogTextField {
            id: addressField

            objectName: "addressField"
            width: parent.width
            label: AppLocalizations.tunnelAddress
            hintText: AppLocalizations.tunnelAddressHint
            onSubmitted: root.save()
            onTabbed: forward => root.moveFocus(forward)
        }
        DialogTextField {
            id: targetField

            objectName: "targetField"
            width: parent.width
            label: AppLocalizations.tunnelTarget
            hintText: AppLocalizations.tunnelTargetHint
            onSubmitted: root.save()
            onTabbed: forward => root.moveFocus(forward)
        }
        DialogTextField {
            id: proxyField

            objectName: "proxyField"
            width: parent.width
            label: AppLocalizations.tunnelProxy
            hintText: AppLocalizations.tunnelProxyHint
            onSubmitted: root.save()
            onTabbed: forward => root.moveFocus(forward)
        }
    }
    SnackBar {
        id: snackBar

        objectName: "tunnelSnackBar"
    }

    actions: [
        DialogButton {
            objectName: "cancelButton"
            text: AppLocalizations.cancel
            onClicked: Navigator.dismiss(Navigator.routeOf(root))
        },
        DialogButton {
            objectName: "saveButton"
            text: AppLocalizations.save
            onClicked: root.save()
        }
    ]
}
