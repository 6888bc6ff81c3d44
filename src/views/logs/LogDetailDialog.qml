import QtQuick
import Tavrix.Widgets
import Tavrix.L10n

// One log line in full, as selectable plain text.
CommonDialog {
    id: root

    property string payload
    property string level
    property string dateTime
    property color levelColor: colors.onSurface

    title: AppLocalizations.details(AppLocalizations.log)

    Column {
        width: parent.width
        spacing: 6

        TextEdit {
            objectName: "detailPayload"
            width: parent.width
            readOnly: true
            selectByMouse: true
            text: root.payload
            textFormat: TextEdit.PlainText
            wrapMode: TextEdit.Wrap
            font: Theme.textTheme.bodyLarge
            color: root.levelColor
        }
        TextEdit {
            width: parent.width
            readOnly: true
            selectByMouse: true
            text: root.dateTime
            textFormat: TextEdit.PlainText
            font: Theme.textTheme.bodySmall
            color: root.colors.onSurfaceVariant
        }
    }

    actions: [
        DialogButton {
            objectName: "confirmButton"
            focus: true
            text: AppLocalizations.confirm
            onClicked: root.done(true)
        }
    ]
}
