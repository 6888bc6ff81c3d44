import QtQuick
import Tavrix.Views.CoreSettings

// The experimental page over the gallery's configuration.
ExperimentalListView {}
