import QtQuick
import Tavrix.Widgets
import Tavrix.L10n

// Keeps the route it stands in while `edited` (the page holds typed input that leaving would
// lose): every attempt to leave it (Escape, the back key or mouse button, the back arrow, a
// tap beside a sheet) asks first. Only the confirmation leaves; the question cancelled or
// dismissed keeps the page with its input. The page's own closing actions are not asked about.
CommonPopScope {
    id: guard

    property bool edited: false

    blocking: edited
    onPopRequested: {
        const route = Navigator.showDialog(question)
        route.done.connect((value, hasValue) => {
            // Once the question's route is gone, so that the page leaves from the top.
            if (hasValue && value === true)
                Qt.callLater(guard.pop)
        })
    }

    Component {
        id: question

        MessageDialog {
            objectName: "leaveQuestion"
            message: AppLocalizations.discardInput
        }
    }
}
