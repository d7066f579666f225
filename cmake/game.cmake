# The game itself: rules, play, presentation and services. None of it includes a system header,
# so it builds and runs whole without a window.
tessilo_sources(game_sources model play presentation services)
tessilo_library(tessilo_game SOURCES ${game_sources} LINK tessilo_engine)
