import QtQuick
import QtQuick.Controls
import Tavrix.Widgets

// The row of settings pages and lists: a leading part, a title with an optional subtitle and
// a trailing part, whose tap is decided by `delegate` (Delegate and its kinds). A plain row
// (no delegate) reports taps with `clicked` when `interactive`; a switch row flips its switch;
// an input or options row asks in a dialog; an open row opens its page as an extended view;
// a radio row reports its value. Answers come back through the delegate's `changed`; the row
// keeps nothing itself.
Item {
    id: root

    property Delegate delegate: null
    property string title
    property string subtitle
    property Component leading: null
    property Component trailing: null
    property bool interactive: false
    property real leftPadding: 16
    property real rightPadding: kind === Delegate.Switch ? 8 : 16
    property real topPadding: 0
    property real bottomPadding: 0
    property real horizontalTitleGap: 16
    // At least this much free space above and below the text.
    readonly property real minVerticalPadding: 12
    property ThemeColors colors: Theme.colors

    readonly property int kind: delegate ? delegate.kind : Delegate.Plain
    readonly property SwitchDelegate switchDelegate: delegate as SwitchDelegate
    readonly property InputDelegate inputDelegate: delegate as InputDelegate
    readonly property OptionsDelegate optionsDelegate: delegate as OptionsDelegate
    readonly property OpenDelegate openDelegate: delegate as OpenDelegate
    readonly property RadioDelegate radioDelegate: delegate as RadioDelegate
    readonly property bool rowEnabled: kind !== Delegate.Switch || switchDelegate.interactive
    readonly property bool tappable: rowEnabled && (kind !== Delegate.Plain || interactive)
    // The leading and trailing parts once made.
    readonly property Item leadingItem: leadingLoader.item as Item
    readonly property Item trailingItem: trailingLoader.item as Item
    // The dialog or page a tap opened, while it is open.
    property Route _route: null

    signal clicked()

    // What a tap does.
    function activate() {
        if (!tappable || _route)
            return
        switch (kind) {
        case Delegate.Plain:
            clicked()
            break
        case Delegate.Switch:
            switchDelegate.changed(!switchDelegate.value)
            break
        case Delegate.Radio:
            radioDelegate.changed(radioDelegate.value)
            break
        case Delegate.Input: {
            const properties = {
                title: inputDelegate.title,
                value: inputDelegate.value,
                suffixText: inputDelegate.suffixText,
                validator: inputDelegate.validator
            }
            if (inputDelegate.resetValue !== undefined && inputDelegate.resetValue !== null)
                properties.resetValue = inputDelegate.resetValue
            _route = Navigator.showDialog(inputDialog, properties)
            break
        }
        case Delegate.Options:
            _route = Navigator.showDialog(optionsDialog, {
                title: optionsDelegate.title,
                options: optionsDelegate.options,
                optionTexts: optionsDelegate.optionTexts,
                value: optionsDelegate.value
            })
            break
        case Delegate.Open:
            // A side sheet in the wide layouts, a pushed page in the mobile one.
            _route = Navigator.showExtend(sheetPage, {
                page: openDelegate.page,
                title: openDelegate.title,
                actions: openDelegate.actions,
                wrapInScaffold: openDelegate.wrapInScaffold
            }, openDelegate.maxWidth, openDelegate.blur, false)
            break
        }
    }

    // Answers reach the delegate only while the row is still shown.
    Connections {
        target: root._route

        function onDone(value, hasValue) {
            const kind = root.kind
            root._route = null
            if (kind === Delegate.Input && root.inputDelegate)
                root.inputDelegate.changed(hasValue ? value : undefined)
            else if (kind === Delegate.Options && root.optionsDelegate)
                root.optionsDelegate.changed(hasValue ? value : undefined)
        }
    }

    Component {
        id: inputDialog

        InputDialog {}
    }
    Component {
        id: optionsDialog

        OptionsDialog {}
    }
    Component {
        id: sheetPage

        SheetPage {}
    }

    readonly property real _textHeight: texts.implicitHeight
    implicitWidth: leftPadding + (leadingBox.shown ? leadingBox.width + horizontalTitleGap : 0)
                   + texts.implicitWidth + (trailingRow.width > 0 ? 16 + trailingRow.width : 0)
                   + rightPadding
    implicitHeight: topPadding + bottomPadding
                    + Math.max(subtitle !== "" ? 72 : 56, _textHeight + 2 * minVerticalPadding,
                               leadingBox.height, trailingRow.height)
    activeFocusOnTab: tappable
    enabled: rowEnabled
    opacity: rowEnabled ? 1 : 0.38
    // To assistive technology the row is one control named by its title: a check box for a
    // switch row, a radio button for a radio row, a button for the rows a tap acts on, a text
    // otherwise. A row scrolled out of its list is not read as shown.
    Accessible.ignored: !InView.shown
    Accessible.role: kind === Delegate.Switch ? Accessible.CheckBox
                     : kind === Delegate.Radio ? Accessible.RadioButton
                     : tappable ? Accessible.Button : Accessible.StaticText
    Accessible.name: title
    Accessible.description: subtitle
    Accessible.checkable: kind === Delegate.Switch || kind === Delegate.Radio
    Accessible.checked: kind === Delegate.Switch ? switchDelegate.value
                        : kind === Delegate.Radio && radioDelegate.checked
    Accessible.focusable: tappable
    Accessible.onPressAction: activate()
    Accessible.onToggleAction: activate()
    Keys.onSpacePressed: activate()

    // The state layer of hover, focus and press.
    Rectangle {
        anchors.fill: parent
        color: root.colors.onSurface
        opacity: !root.tappable ? 0 : tap.pressed ? 0.1 : tap.containsMouse || root.activeFocus
                                                                ? 0.08 : 0
    }
    MouseArea {
        id: tap

        objectName: "rowTap"
        anchors.fill: parent
        enabled: root.tappable
        hoverEnabled: root.tappable
        cursorShape: root.tappable ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: root.activate()
    }

    Item {
        id: content

        anchors.fill: parent
        anchors.leftMargin: root.leftPadding
        anchors.rightMargin: root.rightPadding
        anchors.topMargin: root.topPadding
        anchors.bottomMargin: root.bottomPadding

        // Radio rows put their mark where the leading part goes.
        Item {
            id: leadingBox

            readonly property bool shown: root.kind === Delegate.Radio || leadingLoader.item !== null
            anchors.verticalCenter: parent.verticalCenter
            width: root.kind === Delegate.Radio ? radioMark.width
                   : leadingLoader.item ? (leadingLoader.item as Item).width : 0
            height: root.kind === Delegate.Radio ? radioMark.height
                    : leadingLoader.item ? (leadingLoader.item as Item).height : 0

            Loader {
                id: leadingLoader

                objectName: "leading"
                active: root.kind !== Delegate.Radio && root.leading !== null
                sourceComponent: root.leading
            }
            Icon {
                id: radioMark

                objectName: "radioMark"
                readonly property bool checked: root.radioDelegate !== null
                                                && root.radioDelegate.checked
                visible: root.kind === Delegate.Radio
                size: 21
                name: checked ? "check_circle" : "radio_button_unchecked"
                color: checked ? root.colors.primary
                               : Style.opacity(root.colors.onSurfaceVariant, 60)
            }
        }
        Column {
            id: texts

            objectName: "rowTexts"
            anchors.verticalCenter: parent.verticalCenter
            x: leadingBox.shown ? leadingBox.width + root.horizontalTitleGap : 0
            width: parent.width - x - (trailingRow.width > 0 ? trailingRow.width + 16 : 0)

            Text {
                objectName: "rowTitle"
                width: parent.width
                text: root.title
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: Theme.textTheme.bodyLarge
                color: root.colors.onSurface
            }
            Text {
                objectName: "rowSubtitle"
                width: parent.width
                visible: root.subtitle !== ""
                text: root.subtitle
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: Theme.textTheme.bodyMedium
                color: root.colors.onSurfaceVariant
            }
        }
        Row {
            id: trailingRow

            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            spacing: 0

            Loader {
                id: trailingLoader

                objectName: "trailing"
                anchors.verticalCenter: parent.verticalCenter
                active: root.trailing !== null
                sourceComponent: root.trailing
            }
            Switch {
                objectName: "rowSwitch"
                anchors.verticalCenter: parent.verticalCenter
                visible: root.kind === Delegate.Switch
                enabled: root.rowEnabled
                focusPolicy: Qt.NoFocus
                // The row speaks for its switch.
                Accessible.ignored: true
                checked: root.switchDelegate ? root.switchDelegate.value : false
                // The switch shows the delegate's value; the screen decides on the change.
                onToggled: {
                    const value = checked
                    checked = Qt.binding(() => root.switchDelegate ? root.switchDelegate.value
                                                                   : false)
                    root.switchDelegate.changed(value)
                }
            }
        }
    }
}
