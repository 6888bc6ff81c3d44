import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavrix.Widgets
import Tavrix.L10n
import Tavrix.Views.Scripts

// The find bar: the search field with its case and expression toggles, the result ("None" or
// "current/count"), previous, next and close. In the mobile layout the field sits under the
// row.
Rectangle {
    id: root

    property TextFinder finder: null
    property bool mobile: false
    property ThemeColors colors: Theme.colors
    readonly property alias field: field

    signal closeRequested()

    function focusField() {
        field.forceActiveFocus()
        field.selectAll()
    }

    implicitHeight: mobile ? 112 : 60
    color: colors.surface

    // Escape anywhere in the bar closes it: the bar takes the key before the window's back
    // action sees it.
    Keys.onShortcutOverride: event => event.accepted = event.key === Qt.Key_Escape
    Keys.onEscapePressed: root.closeRequested()

    TextField {
        id: field

        objectName: "findField"
        parent: root.mobile ? mobileSlot : desktopSlot
        anchors.fill: parent
        rightPadding: 72
        font: Theme.textTheme.bodyMedium
        placeholderText: AppLocalizations.search
        Accessible.name: placeholderText
        text: root.finder ? root.finder.query : ""
        onTextEdited: if (root.finder) root.finder.query = text
        Keys.onReturnPressed: if (root.finder) root.finder.next()
        Keys.onEnterPressed: if (root.finder) root.finder.next()

        Row {
            anchors.right: parent.right
            anchors.rightMargin: 4
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8

            FindToggle {
                objectName: "caseToggle"
                label: "Aa"
                Accessible.name: AppLocalizations.matchCase
                on: root.finder !== null && root.finder.caseSensitive
                onClicked: root.finder.caseSensitive = !root.finder.caseSensitive
            }
            FindToggle {
                objectName: "regexToggle"
                label: ".*"
                Accessible.name: AppLocalizations.regExp
                on: root.finder !== null && root.finder.regex
                onClicked: root.finder.regex = !root.finder.regex
            }
        }
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        anchors.topMargin: 12
        anchors.bottomMargin: 12
        spacing: 4

        RowLayout {
            Layout.fillWidth: true
            spacing: 8

            Item {
                id: desktopSlot

                visible: !root.mobile
                Layout.preferredWidth: Math.min(360, root.width / 2)
                Layout.preferredHeight: 36
            }
            Text {
                objectName: "findResult"
                Layout.leftMargin: root.mobile ? 0 : 4
                text: root.finder ? root.finder.resultText : ""
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                font: Theme.textTheme.bodyMedium
                color: root.colors.onSurface
            }
            Item {
                Layout.fillWidth: true
            }
            ToolbarIconButton {
                objectName: "findPrevious"
                iconName: "arrow_upward"
                ToolTip.text: AppLocalizations.previousMatch
                enabled: root.finder !== null && root.finder.count > 0
                onClicked: root.finder.previous()
            }
            ToolbarIconButton {
                objectName: "findNext"
                iconName: "arrow_downward"
                ToolTip.text: AppLocalizations.nextMatch
                enabled: root.finder !== null && root.finder.count > 0
                onClicked: root.finder.next()
            }
            ToolbarIconButton {
                objectName: "findClose"
                Layout.leftMargin: 2
                iconName: "close"
                ToolTip.text: AppLocalizations.close
                onClicked: root.closeRequested()
            }
        }
        Item {
            id: mobileSlot

            visible: root.mobile
            Layout.fillWidth: true
            Layout.preferredHeight: 36
        }
    }
}
