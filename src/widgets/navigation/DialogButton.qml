import QtQuick
import QtQuick.Controls
import Tavrix.Widgets

// A text button of a dialog's action row; Enter and Space press it when it has the focus, and
// Tab goes round the dialog's fields and buttons.
Button {
    id: root

    function _dialog() {
        for (let at = parent; at; at = at.parent) {
            if (typeof at.moveFocus === "function")
                return at
        }
        return null
    }

    flat: true
    focusPolicy: Qt.StrongFocus
    font: Theme.textTheme.labelLarge
    Keys.onTabPressed: event => {
        const dialog = _dialog()
        if (dialog)
            dialog.moveFocus(true)
        else
            event.accepted = false
    }
    Keys.onBacktabPressed: event => {
        const dialog = _dialog()
        if (dialog)
            dialog.moveFocus(false)
        else
            event.accepted = false
    }
}
