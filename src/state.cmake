# The process-wide state: configuration and runtime state, update loop, notices.
tavrix_library(tavrix_state
  SOURCES
    state_logging.h state_logging.cpp
    state.h state.cpp
    update_loop.h update_loop.cpp
    message_manager.h message_manager.cpp
    config_saver.h config_saver.cpp
  DEPS
    Qt6::Core QCoro6::Core
  PRIVATE_DEPS
    Qt6::Qml)
# The QML singleton GlobalState (Tavrix.Pages) is described from these types.
qt_extract_metatypes(tavrix_state)
