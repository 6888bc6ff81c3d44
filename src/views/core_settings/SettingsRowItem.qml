import QtQuick
import Tavrix.Widgets
import Tavrix.Views.CoreSettings

// One row of a settings table, shown by its kind: a switch flips, a text or integer row asks
// in the input dialog, an options row in the options dialog, a list or map row opens its
// editor as a page, a ports row opens the port dialog. Every answer goes to the table.
Item {
    id: root

    required property int index
    required property string rowId
    required property int kind
    required property string title
    required property string subtitle
    required property bool checked
    required property string valueText
    required property var options
    required property var optionTexts
    required property var current
    required property bool shown
    required property bool resettable
    required property string customDialog
    readonly property SettingsRows rows: ListView.view ? ListView.view.model as SettingsRows : null
    readonly property bool firstInSection: index === 0
                                           || ListView.previousSection !== ListView.section
    property Route _route: null

    function openEditor() {
        if (!rows || _route)
            return
        _route = Navigator.showExtend(listPage, {
            rows: rows,
            row: index,
            title: title,
            isMap: kind === SettingsRows.Map,
            resettable: resettable
        }, 0, true, true)
    }

    function openCustom() {
        if (!rows || _route)
            return
        const seed = rows.customSeed(index)
        if (customDialog === "mtu")
            _route = Navigator.showDialog(mtuDialog, { rows: rows, row: index, value: seed["value"] })
        else if (customDialog === "ports")
            _route = Navigator.showDialog(portDialog, seed)
        else
            _route = Navigator.showDialog(inputDialog, {
                title: seed["title"],
                value: seed["value"],
                resetValue: seed["resetValue"],
                validator: customCheck
            })
    }

    objectName: "row_" + rowId
    width: ListView.view ? ListView.view.width : 0
    height: shown ? item.implicitHeight : 0
    visible: shown

    ListItem {
        id: item

        objectName: "rowItem"
        width: parent.width
        title: root.title
        subtitle: root.subtitle
        interactive: root.kind === SettingsRows.List || root.kind === SettingsRows.Map
                     || root.kind === SettingsRows.Ports
        focus: true
        delegate: root.kind === SettingsRows.Switch ? switchDelegate
                  : root.kind === SettingsRows.Text || root.kind === SettingsRows.Integer
                    ? inputDelegate
                  : root.kind === SettingsRows.Options ? optionsDelegate : null
        onClicked: root.kind === SettingsRows.Ports ? root.openCustom() : root.openEditor()
    }
    Rectangle {
        objectName: "rowDivider"
        width: parent.width
        height: 1
        visible: !root.firstInSection
        color: Theme.colors.outlineVariant
    }

    SwitchDelegate {
        id: switchDelegate

        value: root.checked
        onChanged: value => root.rows.setChecked(root.index, value)
    }
    InputDelegate {
        id: inputDelegate

        title: root.title
        value: root.valueText
        validator: RowValidator {
            rows: root.rows
            row: root.index
        }
        onChanged: value => root.rows.submitText(root.index, value)
    }
    OptionsDelegate {
        id: optionsDelegate

        title: root.title
        options: root.options
        optionTexts: root.optionTexts
        value: root.current
        onChanged: value => {
            if (root.rows.pick(root.index, value))
                root.openCustom()
        }
    }
    RowValidator {
        id: customCheck

        rows: root.rows
        row: root.index
        custom: true
    }

    Connections {
        target: root._route

        function onDone(value, hasValue) {
            const custom = root.kind !== SettingsRows.List && root.kind !== SettingsRows.Map
            root._route = null
            if (custom && hasValue)
                root.rows.submitCustom(root.index, value)
        }
    }

    Component {
        id: listPage

        RowListPage {}
    }
    Component {
        id: mtuDialog

        MtuDialog {}
    }
    Component {
        id: portDialog

        SnifferPortDialog {}
    }
    Component {
        id: inputDialog

        InputDialog {}
    }
}
