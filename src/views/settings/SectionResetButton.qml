import QtQuick
import QtQuick.Controls
import Tavrix.Widgets
import Tavrix.L10n
import Tavrix.Views.Settings

// The Reset action of a section page's bar: after the user confirms, the section's settings
// go back to their defaults; cancelling or dismissing the question writes nothing.
ToolbarIconButton {
    id: root

    property string section
    property Route _route: null

    objectName: "sectionResetButton"
    iconName: "replay"
    ToolTip.text: AppLocalizations.reset
    ToolTip.visible: hovered
    onClicked: {
        if (!_route)
            _route = Navigator.showDialog(confirmDialog, {
                title: AppLocalizations.reset,
                message: AppLocalizations.resetTip,
                confirmText: AppLocalizations.reset
            })
    }

    Component {
        id: confirmDialog

        MessageDialog {}
    }
    Connections {
        target: root._route

        function onDone(value, hasValue) {
            root._route = null
            if (hasValue && value === true)
                SettingsSource.resetSection(root.section)
        }
    }
}
