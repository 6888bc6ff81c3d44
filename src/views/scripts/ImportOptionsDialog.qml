import QtQuick
import Tavrix.Widgets
import Tavrix.L10n

// Where to import a script from: closes with "url" or "file".
CommonDialog {
    id: root

    title: AppLocalizations.importText
    contentLeftPadding: 8
    contentRightPadding: 8
    contentTopPadding: 16
    contentBottomPadding: 16

    Column {
        width: parent.width

        ListItem {
            objectName: "importUrlRow"
            width: parent.width
            title: AppLocalizations.importUrl
            interactive: true
            onClicked: root.done("url")
        }
        ListItem {
            objectName: "importFileRow"
            width: parent.width
            title: AppLocalizations.importFile
            interactive: true
            onClicked: root.done("file")
        }
    }
}
