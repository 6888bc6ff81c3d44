import QtQuick
import QtQuick.Controls
import Tavrix.Widgets
import Tavrix.L10n

// The frame of every small dialog: a title, a content box whose size follows the window (at
// most 300 wide and 500 high, scrolling when the content is taller) and a row of action
// buttons. A dialog answers by emitting done(value); the overlay host closes it with that
// value. Tab moves through the content's fields and then the action buttons. A reader is told
// the dialog by its title, reads the title and, where a dialog asks something, the question
// (`Accessible.description`).
//
// What the user types into a dialog's fields is held as a page holds it (LeaveGuard): while a
// field holds typed text, Escape, a tap beside the box, the mouse's back button and the tray's
// Exit ask first (Cancel the default), and a session ended by force keeps the text (never a
// password) under `draftKey` for the same account, given back when the dialog opens again. The
// dialog's own buttons close it without asking.
FocusScope {
    id: root

    property string title
    default property alias content: contentColumn.data
    // The buttons at the bottom; none means no button row.
    property alias actions: actionRow.children
    // 24 at the sides, less in a window too narrow for the box and 24 on each side.
    property real sidePadding: Math.min(24, Math.max(0, (viewWidth - boxWidth) / 2))
    property real contentLeftPadding: sidePadding
    property real contentRightPadding: sidePadding
    property real contentTopPadding: 16
    property real contentBottomPadding: 24
    // The window's content size.
    property real viewWidth: Window.window ? Window.window.width : 400
    property real viewHeight: Window.window ? Window.window.height : 600
    property ThemeColors colors: Theme.colors
    // Where typed text is kept when the session ends by force: one key per dialog that edits
    // one thing (a dialog that edits one of several names it in its key).
    property string draftKey: "dialog." + title
    readonly property bool typed: typedFields.typed

    readonly property real boxWidth: OverlayLayout.dialogContentWidth(viewWidth)
    readonly property real boxMaxHeight: OverlayLayout.dialogContentMaxHeight(viewHeight)

    signal done(var value)

    // Moves the focus to the next (or previous) field or button of the dialog, round from
    // the last to the first: Tab never leaves the dialog.
    function moveFocus(forward) {
        const items = _focusables(root, [])
        if (items.length === 0)
            return
        const focused = Window.activeFocusItem
        let at = -1
        for (let i = 0; i < items.length; ++i) {
            if (_within(focused, items[i]))
                at = i
        }
        const next = at < 0 ? (forward ? 0 : items.length - 1)
                            : (at + (forward ? 1 : items.length - 1)) % items.length
        items[next].forceActiveFocus(forward ? Qt.TabFocusReason : Qt.BacktabFocusReason)
    }

    // The items Tab stops at, in the order they are declared.
    function _focusables(item, list) {
        for (let i = 0; i < item.children.length; ++i) {
            const child = item.children[i]
            if (!child.visible || !child.enabled)
                continue
            if (child.activeFocusOnTab && child !== root)
                list.push(child)
            _focusables(child, list)
        }
        return list
    }

    function _within(item, ancestor) {
        for (let at = item; at; at = at.parent) {
            if (at === ancestor)
                return true
        }
        return false
    }

    TypedFields {
        id: typedFields

        scope: root
    }
    LeaveGuard {
        id: guard

        // Only a dialog in a route of its own: one shown in place (the gallery) holds nothing.
        edited: typedFields.typed && guard.route !== null && guard.route !== Navigator.rootRoute
        draftKey: root.draftKey
        draft: typedFields.draft
        question: AppLocalizations.discardDialogInput
        leaveText: AppLocalizations.discard
        onDraftRestored: fields => typedFields.restore(fields)
    }

    Keys.onTabPressed: moveFocus(true)
    Keys.onBacktabPressed: moveFocus(false)

    Accessible.role: Accessible.Dialog
    Accessible.name: title !== "" ? title : AppLocalizations.dialog
    implicitWidth: boxWidth + contentLeftPadding + contentRightPadding
    implicitHeight: column.implicitHeight
    activeFocusOnTab: true

    Rectangle {
        anchors.fill: parent
        radius: 28
        color: root.colors.surfaceContainerHigh
    }

    Column {
        id: column

        width: parent.width

        Text {
            objectName: "dialogTitle"
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            x: root.sidePadding
            width: parent.width - 2 * root.sidePadding
            topPadding: 24
            text: root.title
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: Style.adjustSize(Theme.textTheme.titleLarge, 2)
            color: root.colors.onSurface
        }

        Flickable {
            id: scroll

            objectName: "dialogContent"
            x: root.contentLeftPadding
            width: root.boxWidth
            height: Math.min(contentHeight, root.boxMaxHeight)
            contentWidth: width
            contentHeight: contentColumn.implicitHeight + root.contentTopPadding
                           + root.contentBottomPadding
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {
                policy: scroll.contentHeight > scroll.height ? ScrollBar.AsNeeded
                                                             : ScrollBar.AlwaysOff
                Accessible.name: root.title
            }

            Column {
                id: contentColumn

                y: root.contentTopPadding
                width: scroll.width
            }
        }

        Row {
            id: actionRow

            objectName: "dialogActions"
            visible: children.length > 0
            anchors.right: parent.right
            rightPadding: root.sidePadding
            bottomPadding: 24
            spacing: 8
        }
    }
}
