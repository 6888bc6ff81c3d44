import QtQuick
import Tavrix.Widgets
import Tavrix.L10n

// Keeps the route it stands in while `edited` (the page or dialog holds typed input that
// leaving would lose): every attempt to leave it (Escape, the back key or mouse button, the back
// arrow, a tap beside a sheet or a dialog) asks first. Only the question's confirm button
// leaves; Cancel (the default, so Enter keeps the page) or the question dismissed keeps the page
// with its input. The page's own closing actions are not asked about. A quit the user asks for
// asks first too (`input`).
//
// With a `draftKey`, what `draft` holds is kept when the session ends by force and given back
// through draftRestored when the page opens again for the same account.
CommonPopScope {
    id: guard

    property bool edited: false
    property string draftKey
    property var draft: ({})
    // What the question asks and its confirm button, for a page unless set.
    property string question: AppLocalizations.discardInput
    property string leaveText: AppLocalizations.leave
    // Made with the first question (a dialog's guard would otherwise make a dialog, and with it
    // a guard, of its own).
    property Component _question: null
    // The question on screen, while there is one: one at a time.
    property Route _asking: null

    signal draftRestored(var fields)

    blocking: edited
    input: edited ? CommonPopScope.TypedInput : CommonPopScope.NoInput
    onPopRequested: {
        if (_asking)
            return
        if (!_question)
            _question = Qt.createComponent("MessageDialog.qml")
        _asking = Navigator.showDialog(_question, {
            objectName: "leaveQuestion",
            message: guard.question,
            confirmText: guard.leaveText
        })
    }

    // Heard only while the guard is there: a page gone before the answer is not touched.
    Connections {
        target: guard._asking

        function onDone(value, hasValue) {
            guard._asking = null
            // Once the question's route is gone, so that the page leaves from the top.
            if (hasValue && value === true)
                guard.popLater()
        }
    }

    InputDraft {
        key: guard.draftKey
        fields: guard.draft
        held: guard.edited
        onRestored: fields => guard.draftRestored(fields)
    }
}
