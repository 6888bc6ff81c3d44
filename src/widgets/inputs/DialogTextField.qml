import QtQuick
import QtQuick.Controls
import Tavrix.Widgets

// An outlined text field of a dialog: its label above, its error below, one line to
// `maxLines` lines, Enter submits and Tab moves on to the dialog's next field.
Column {
    id: root

    property alias text: field.text
    property string label
    property string errorText
    property string hintText
    property string suffixText
    property int maxLines: 1
    property ThemeColors colors: Theme.colors

    signal edited()
    signal submitted()
    signal tabbed(bool forward)

    function focusField() {
        field.forceActiveFocus()
    }

    spacing: 4

    Text {
        visible: root.label !== ""
        text: root.label
        textFormat: Text.PlainText
        font: Theme.textTheme.bodySmall
        color: root.errorText !== "" ? root.colors.error : root.colors.onSurfaceVariant
    }
    Rectangle {
        width: parent.width
        height: Math.max(56, Math.min(field.implicitHeight, field.linesHeight) + 2)
        radius: 4
        color: "transparent"
        border.width: field.activeFocus ? 2 : 1
        border.color: root.errorText !== "" ? root.colors.error
                      : field.activeFocus ? root.colors.primary : root.colors.outline

        ScrollView {
            id: scroller

            anchors.fill: parent
            anchors.rightMargin: suffix.visible ? suffix.width + 12 : 0
            // The style's bars (bars of its own would leave the style's made beside them): the
            // upright one read by the field's name, and only while it is drawn (a field of one
            // line, or one whose text fits, has none); the lines wrap, so none sideways.
            Component.onCompleted: {
                const bar = ScrollBar.vertical
                bar.Accessible.name = Qt.binding(() => root.label !== "" ? root.label
                                                                          : root.hintText)
                bar.Accessible.ignored = Qt.binding(() => root.maxLines <= 1 || bar.size >= 1)
                ScrollBar.horizontal.visible = false
                ScrollBar.horizontal.Accessible.ignored = true
            }

            TextArea {
                id: field

                objectName: "textField"
                readonly property real linesHeight: root.maxLines * Theme.measure.bodyLargeHeight
                                                    + topPadding + bottomPadding
                placeholderText: root.hintText
                Accessible.name: root.label !== "" ? root.label : root.hintText
                wrapMode: TextEdit.Wrap
                font: Theme.textTheme.bodyLarge
                color: root.colors.onSurface
                inputMethodHints: Qt.ImhUrlCharactersOnly | Qt.ImhNoAutoUppercase
                background: null
                leftPadding: 16
                rightPadding: 16
                topPadding: 16
                bottomPadding: 16
                activeFocusOnTab: true
                onTextChanged: if (activeFocus) root.edited()
                Keys.onReturnPressed: event => {
                    if (event.modifiers & Qt.ShiftModifier)
                        event.accepted = false
                    else
                        root.submitted()
                }
                Keys.onEnterPressed: root.submitted()
                Keys.onTabPressed: root.tabbed(true)
                Keys.onBacktabPressed: root.tabbed(false)
            }
        }
        Text {
            id: suffix

            visible: root.suffixText !== ""
            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            text: root.suffixText
            textFormat: Text.PlainText
            font: Theme.textTheme.bodyLarge
            color: root.colors.onSurfaceVariant
        }
    }
    Text {
        objectName: "fieldError"
        visible: root.errorText !== ""
        Accessible.role: Accessible.AlertMessage
        Accessible.name: text
        width: parent.width
        leftPadding: 16
        text: root.errorText
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: Theme.textTheme.bodySmall
        color: root.colors.error
    }
}
