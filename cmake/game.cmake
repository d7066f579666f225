# The game itself, one library per folder, each linking only the layer below it:
# play > services > model (with presentation) > engine. The orb and the board are single
# classes declared in model whose effects presentation defines, so model and presentation are
# one library; presentation includes nothing of services, which sits above them both.
# None of it includes a system header, so it builds and runs whole without a window.
tessilo_sources(model_sources model presentation)
tessilo_library(tessilo_model SOURCES ${model_sources} LINK tessilo_engine)
tessilo_sources(services_sources services)
tessilo_library(tessilo_services SOURCES ${services_sources} LINK tessilo_model)
tessilo_sources(play_sources play)
tessilo_library(tessilo_play SOURCES ${play_sources} LINK tessilo_services)
# The whole game under one name, for the programs, tests and benchmarks that want all of it.
add_library(tessilo_game INTERFACE)
target_link_libraries(tessilo_game INTERFACE tessilo_play)
