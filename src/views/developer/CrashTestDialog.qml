import QtQuick
import Tavrix.Widgets
import Tavrix.L10n

// Asks before the deliberate crash: Crash Test closes with true, Cancel (which has the focus)
// with false.
MessageDialog {
    objectName: "crashTestDialog"
    title: AppLocalizations.crashTest
    confirmText: AppLocalizations.crashTest
    message: "This will trigger a crash to test Sentry integration. Continue?"
}
