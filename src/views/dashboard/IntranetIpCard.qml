import QtQuick
import QtQuick.Controls
import Tavrix.Widgets
import Tavrix.L10n
import Tavrix.Views.Dashboard

// The machine's local address as the controller last found it: a spinner while it looks,
// "No Network" when there is none.
StatusCard {
    id: root

    objectName: "intranetIpCard"
    info: Info {
        label: AppLocalizations.intranetIP
        icon: "devices"
    }

    IntranetIpModel {
        id: intranet

        context: DashboardContext
    }

    Item {
        anchors.bottom: parent.bottom
        width: parent.width
        height: Theme.measure.bodyMediumHeight + 2

        TooltipText {
            anchors.fill: parent
            opacity: intranet.loading ? 0 : 1
            Behavior on opacity { NumberAnimation { duration: Motion.switcher } }

            Text {
                objectName: "intranetText"
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                // Faded out with its box while the address is looked for.
                Accessible.ignored: intranet.loading
                text: intranet.text
                elide: Text.ElideRight
                font: Theme.textTheme.bodyMedium
                color: Theme.colors.onSurface
            }
        }
        Spinner {
            objectName: "intranetSpinner"
            Accessible.name: AppLocalizations.loading
            width: parent.height
            height: parent.height
            padding: 0
            running: intranet.loading
            opacity: intranet.loading ? 1 : 0
            // Out of the scene once faded: the style's spinner animates while visible.
            visible: opacity > 0
            Behavior on opacity { NumberAnimation { duration: Motion.switcher } }
        }
    }
}
