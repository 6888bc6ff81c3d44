import QtQuick
import Tavrix.Widgets
import Tavrix.L10n

// Keeps the route it stands in while `edited` (the page holds typed input that leaving would
// lose): every attempt to leave it (Escape, the back key or mouse button, the back arrow, a
// tap beside a sheet) asks first. Only "Leave" leaves; Cancel (the default, so Enter keeps the
// page) or the question dismissed keeps the page with its input. The page's own closing
// actions are not asked about. A quit the user asks for asks first too (`input`).
//
// With a `draftKey`, what `draft` holds is kept when the session ends by force and given back
// through draftRestored when the page opens again for the same account.
CommonPopScope {
    id: guard

    property bool edited: false
    property string draftKey
    property var draft: ({})

    signal draftRestored(var fields)

    blocking: edited
    input: edited ? CommonPopScope.TypedInput : CommonPopScope.NoInput
    onPopRequested: {
        const route = Navigator.showDialog(question)
        route.done.connect((value, hasValue) => {
            // Once the question's route is gone, so that the page leaves from the top.
            if (hasValue && value === true)
                Qt.callLater(guard.pop)
        })
    }

    InputDraft {
        key: guard.draftKey
        fields: guard.draft
        held: guard.edited
        onRestored: fields => guard.draftRestored(fields)
    }

    Component {
        id: question

        MessageDialog {
            objectName: "leaveQuestion"
            message: AppLocalizations.discardInput
            confirmText: AppLocalizations.leave
        }
    }
}
