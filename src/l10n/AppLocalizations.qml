pragma Singleton

import QtQml
import Tavrix.L10n

// The application's texts for QML. The properties follow a language switch through their
// change signal; the functions do so by reading localeName (see follow()).
AppLocalizationsBase {
    function messageForKey(key: string): string {
        return follow(keyMessage(key))
    }

    function addTarget(label: string): string {
        return follow(argumentMessage("addTarget", label))
    }

    function closeTarget(label: string): string {
        return follow(argumentMessage("closeTarget", label))
    }

    function deleteTarget(label: string): string {
        return follow(argumentMessage("deleteTarget", label))
    }

    function deleteTip(label: string): string {
        return follow(argumentMessage("deleteTip", label))
    }

    function details(label: string): string {
        return follow(argumentMessage("details", label))
    }

    function emptyTip(label: string): string {
        return follow(argumentMessage("emptyTip", label))
    }

    function existsTip(label: string): string {
        return follow(argumentMessage("existsTip", label))
    }

    function foldTarget(label: string): string {
        return follow(argumentMessage("foldTarget", label))
    }

    function nullTip(label: string): string {
        return follow(argumentMessage("nullTip", label))
    }

    function numberTip(label: string): string {
        return follow(argumentMessage("numberTip", label))
    }

    function portTip(label: string): string {
        return follow(argumentMessage("portTip", label))
    }

    function unfoldTarget(label: string): string {
        return follow(argumentMessage("unfoldTarget", label))
    }

    function urlTip(label: string): string {
        return follow(argumentMessage("urlTip", label))
    }

    // Gives text back after reading localeName, which makes the binding that called the
    // function depend on the current language.
    function follow(text: string): string {
        return localeName.length >= 0 ? text : ""
    }
}
