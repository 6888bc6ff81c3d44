import QtQuick
import Tavrix.Widgets
import Tavrix.L10n

// A page of the navigation whose screen is not part of the application yet: its scaffold
// and title.
CommonScaffold {
    required property string name

    title: AppLocalizations.messageForKey(name)
}
