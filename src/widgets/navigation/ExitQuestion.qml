import QtQuick
import Tavrix.Widgets
import Tavrix.L10n

// A quit the user asked for (the tray's Exit), asked about when it would lose something.
// Nothing held: quit at once. Unsaved changes: Save (then quit once they are saved and nothing
// else is held), Discard (quit), Cancel. Typed input: Exit or Cancel. Cancel has the focus;
// Cancel, Enter and a dismissed question stay. One question at a time: an Exit asked for while
// the question is on screen, or while a save it asked for is under way, quits nothing of its
// own; the one on screen decides.
QtObject {
    id: root

    property Navigator navigator: Navigator
    // Loaded with the first question, not with the window.
    property Component _dialog: null
    // The question on screen and the request it answers.
    property Route _route: null
    property int _request: -1
    property bool _unsaved: false
    // The requests made while it is on screen.
    property var _alsoAsked: []
    // After Save: the request that quits once the changes are saved (-1: none), and how many
    // routes were open when the save began.
    property int _saving: -1
    property int _savingDepth: 0

    function ask(requestId) {
        if (_route !== null || _saving >= 0) {
            _alsoAsked = _alsoAsked.concat([requestId])
            if (_route === null)
                _finishAlsoAsked()
            return
        }
        const held = navigator.heldInput()
        if (held === CommonPopScope.NoInput) {
            AppNavigator.finish(requestId, true)
            return
        }
        _unsaved = held === CommonPopScope.UnsavedChanges
        _request = requestId
        if (!_dialog)
            _dialog = Qt.createComponent("MessageDialog.qml")
        _route = navigator.showDialog(_dialog, {
            objectName: "exitQuestion",
            title: AppLocalizations.exit,
            message: _unsaved ? AppLocalizations.saveChanges : AppLocalizations.exitInputTip,
            confirmText: _unsaved ? AppLocalizations.save : AppLocalizations.exit,
            discardText: _unsaved ? AppLocalizations.discard : ""
        })
    }

    function _answered(value, hasValue) {
        const request = _request
        _route = null
        _request = -1
        _finishAlsoAsked()
        if (_unsaved && hasValue && value === true) {
            _saving = request
            _savingDepth = navigator.depth
            navigator.saveHeldChanges()
            _settle()
            return
        }
        AppNavigator.finish(request, hasValue && (value === true || value === "discard"))
    }

    function _finishAlsoAsked() {
        const others = _alsoAsked
        _alsoAsked = []
        for (const other of others)
            AppNavigator.finish(other, false)
    }

    // A save takes up what a dialog answered once the dialog has gone, a call later (a script's
    // name, say): the outcome is looked at once that has run. (Called from an arrow function:
    // the linter takes Qt.callLater for a property that may not be callable.)
    function _settle() {
        const later = () => Qt.callLater(() => Qt.callLater(root._checkSaved))
        later()
    }

    // Saved and nothing else held: quit. The save still asking (its name dialog, a notice):
    // wait. Given up or refused: the editor stays open, no quit.
    function _checkSaved() {
        if (_saving < 0)
            return
        const request = _saving
        if (navigator.heldInput() === CommonPopScope.NoInput) {
            _saving = -1
            AppNavigator.finish(request, true)
        } else if (navigator.depth <= _savingDepth) {
            _saving = -1
            AppNavigator.finish(request, false)
        }
    }

    readonly property Connections _answer: Connections {
        target: root._route

        function onDone(value, hasValue) {
            root._answered(value, hasValue)
        }
    }
    readonly property Connections _saveWatch: Connections {
        target: root._saving >= 0 ? root.navigator : null

        function onDepthChanged() {
            root._settle()
        }
    }
}
