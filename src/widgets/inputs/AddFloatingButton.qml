import QtQuick
import QtQuick.Controls
import Tavrix.Widgets
import Tavrix.L10n

// The floating add button of a page, 16 from the edges of its corner.
FloatWrapper {
    id: root

    signal clicked()

    RoundButton {
        objectName: "addButton"
        width: 56
        height: 56
        radius: 16
        highlighted: true
        Accessible.name: AppLocalizations.add
        contentItem: Icon {
            name: "add"
            size: 24
            color: Theme.colors.onPrimary
        }
        onClicked: root.clicked()
    }
}
