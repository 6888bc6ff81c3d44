import QtQuick
import Tavrix.Views.CoreSettings

// The NTP page over the gallery's configuration.
NtpListView {}
