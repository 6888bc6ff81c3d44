import QtQuick
import QtQuick.Controls
import Tavrix.Widgets

// A labelled field of the new-ticket form with the message of a failed check under it; a
// multi-line field is `lines` rows high.
FocusScope {
    id: root

    property string label
    property string text
    property string errorText
    property int lines: 1
    property ThemeColors colors: Theme.colors

    signal edited(string value)

    implicitHeight: column.implicitHeight

    Column {
        id: column

        width: root.width
        spacing: 4

        Text {
            text: root.label
            font: Theme.textTheme.labelLarge
            color: root.errorText !== "" ? root.colors.error : root.colors.onSurfaceVariant
        }
        TextField {
            id: single

            objectName: "input"
            visible: root.lines === 1
            width: root.width
            focus: root.lines === 1
            text: root.text
            Accessible.name: root.label
            onTextEdited: root.edited(text)
        }
        ScrollView {
            id: scroller

            visible: root.lines > 1
            width: root.width
            height: area.font.pixelSize * 1.5 * root.lines + 24
            // The lines wrap at the field's width: it never scrolls sideways, so its first
            // letters are never cut.
            contentWidth: availableWidth
            // The style's bars (bars of its own would leave the style's made beside them): the
            // upright one read by the field's label; the lines wrap, so none sideways.
            Component.onCompleted: {
                ScrollBar.vertical.Accessible.name = Qt.binding(() => root.label)
                ScrollBar.horizontal.visible = false
                ScrollBar.horizontal.Accessible.ignored = true
            }

            TextArea {
                id: area

                objectName: "area"
                focus: root.lines > 1
                // The ring goes round the scrolled box, outside what it cuts, as round the
                // single-line field.
                FocusRing.target: scroller
                text: root.text
                Accessible.name: root.label
                wrapMode: TextEdit.Wrap
                textFormat: TextEdit.PlainText
                // Tab leaves the field instead of typing a tab.
                Keys.onTabPressed: nextItemInFocusChain(true).forceActiveFocus(Qt.TabFocusReason)
                Keys.onBacktabPressed: nextItemInFocusChain(false).forceActiveFocus(Qt.BacktabFocusReason)
                onTextChanged: if (text !== root.text) root.edited(text)
            }
        }
        Text {
            objectName: "fieldError"
            visible: root.errorText !== ""
            Accessible.role: Accessible.AlertMessage
            Accessible.name: text
            leftPadding: 4
            text: root.errorText
            textFormat: Text.PlainText
            font: Theme.textTheme.bodySmall
            color: root.colors.error
        }
    }
}
