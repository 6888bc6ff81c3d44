# The application's heart: global state, controller and start-up.
tavrix_library(tavrix_control
  SOURCES
    application.h application.cpp
  DEPS
    Qt6::Core
  PRIVATE_DEPS
    Qt6::Gui Qt6::Qml Qt6::Quick nlohmann_json::nlohmann_json tavrix_assets)
