import QtQuick
import QtQuick.Controls
import Tavrix.Widgets
import Tavrix.L10n
import Tavrix.Views.Scripts

// The code area: JavaScript in the One Light colours, monospaced and unwrapped, with the line
// numbers and fold markers on the left and scroll bars. Only what is in view is drawn, so long
// scripts stay fluid.
Rectangle {
    id: root

    property alias edit: edit
    property alias flickable: flick
    property alias fontFamily: edit.font.family
    readonly property real lineHeight: edit.cursorRectangle.height

    signal menuRequested(real x, real y)

    color: "#FAFAFA"

    // Keeps the caret in view while typing and after a find.
    function ensureVisible(rect) {
        if (flick.contentX >= rect.x)
            flick.contentX = Math.max(0, rect.x - 16)
        else if (flick.contentX + flick.width <= rect.x + rect.width + 16)
            flick.contentX = rect.x + rect.width + 16 - flick.width
        if (flick.contentY >= rect.y)
            flick.contentY = Math.max(0, rect.y)
        else if (flick.contentY + flick.height <= rect.y + rect.height)
            flick.contentY = rect.y + rect.height - flick.height
    }

    LineNumberGutter {
        id: gutter

        objectName: "lineNumbers"
        width: implicitWidth
        height: parent.height
        document: edit.textDocument
        contentY: flick.contentY
        topPadding: edit.topPadding
        font: edit.font
        color: "#9D9D9F"
        folding: folding
    }

    Flickable {
        id: flick

        anchors.left: gutter.right
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        contentWidth: edit.width
        contentHeight: edit.height
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        interactive: false
        ScrollBar.vertical: CommonScrollBar {
            id: verticalBar
        }
        ScrollBar.horizontal: ScrollBar {
            Accessible.name: verticalBar.label
        }

        // The wheel scrolls by lines; dragging selects text.
        WheelHandler {
            onWheel: event => {
                const dy = event.angleDelta.y !== 0 ? -event.angleDelta.y / 120 * 3 * root.lineHeight : 0
                const dx = event.angleDelta.x !== 0 ? -event.angleDelta.x / 120 * 3 * root.lineHeight : 0
                flick.contentY = Math.max(0, Math.min(flick.contentHeight - flick.height, flick.contentY + dy))
                flick.contentX = Math.max(0, Math.min(flick.contentWidth - flick.width, flick.contentX + dx))
            }
        }

        TextEdit {
            id: edit

            objectName: "codeEdit"
            width: Math.max(flick.width, implicitWidth)
            height: Math.max(flick.height, implicitHeight)
            leftPadding: 8
            rightPadding: 16
            topPadding: 8
            bottomPadding: 8
            wrapMode: TextEdit.NoWrap
            textFormat: TextEdit.PlainText
            selectByMouse: true
            persistentSelection: true
            focus: true
            activeFocusOnTab: true
            // The ring goes round the code area as shown, line numbers included; round the
            // whole text it would scroll the code to its top each time the keyboard comes back.
            FocusRing.target: root
            // Read as text: the code and the caret.
            Accessible.role: Accessible.EditableText
            Accessible.multiLine: true
            Accessible.name: AppLocalizations.script
            color: "#383A42"
            selectionColor: "#E5E5E6"
            selectedTextColor: "#383A42"
            font.pixelSize: Theme.textTheme.bodyLarge.pixelSize
            onCursorRectangleChanged: if (activeFocus) root.ensureVisible(cursorRectangle)
            // A caret or a selection that reaches into a folded region opens it.
            onCursorPositionChanged: folding.reveal(selectionStart, selectionEnd)
            onSelectionStartChanged: folding.reveal(selectionStart, selectionEnd)
            onSelectionEndChanged: folding.reveal(selectionStart, selectionEnd)
            // Tab indents the code; Control-Tab and Control-Shift-Tab leave it, as in the
            // platform's text editors (Qt names the Mac's Control key Meta).
            Keys.onPressed: event => {
                const control = event.modifiers & (Qt.ControlModifier | Qt.MetaModifier)
                if (!control || (event.key !== Qt.Key_Tab && event.key !== Qt.Key_Backtab))
                    return
                const forward = event.key === Qt.Key_Tab && !(event.modifiers & Qt.ShiftModifier)
                nextItemInFocusChain(forward).forceActiveFocus(forward ? Qt.TabFocusReason
                                                                       : Qt.BacktabFocusReason)
                event.accepted = true
            }

            TapHandler {
                acceptedButtons: Qt.RightButton
                onTapped: (point, button) => root.menuRequested(point.scenePosition.x,
                                                                point.scenePosition.y)
            }
        }
    }

    CodeHighlighter {
        document: edit.textDocument
    }
    CodeFolding {
        id: folding

        objectName: "codeFolding"
        document: edit.textDocument
        // A fold over the caret or the selection leaves only the caret, at the end of the
        // fold's first line when the fold hides it.
        onFoldsChanged: {
            if (folding.isHidden(edit.selectionStart, edit.selectionEnd))
                edit.cursorPosition = folding.visiblePosition(edit.cursorPosition)
        }
    }
}
