# The game itself, one library per folder, each linking only the layer below it:
# play > services > model (with presentation) > engine. The orb and the board are single
# classes declared in model whose effects presentation defines, so model and presentation are
# one library; presentation includes nothing of services, which sits above them both.
# None of it includes a system header, so it builds and runs whole without a window.
tessilo_sources(model_sources model presentation)
tessilo_library(tessilo_model SOURCES ${model_sources} LINK tessilo_engine)
tessilo_sources(services_sources services)
tessilo_library(tessilo_services SOURCES ${services_sources} LINK tessilo_online tessilo_model)
tessilo_sources(play_sources play)
tessilo_library(tessilo_play SOURCES ${play_sources} LINK tessilo_services)
# The whole game under one name, for the programs, tests and benchmarks that want all of it.
add_library(tessilo_game INTERFACE)
target_link_libraries(tessilo_game INTERFACE tessilo_play)
# Recordings of games (replay/): the format, recording, replaying and verifying them headless.
# A library of its own above play and below the application, so a server links it to verify
# submitted scores without any of the screens.
tessilo_sources(replay_sources replay)
tessilo_library(tessilo_replay SOURCES ${replay_sources} LINK tessilo_game tessilo_engine)
execute_process(COMMAND git rev-parse --short HEAD WORKING_DIRECTORY "${CMAKE_SOURCE_DIR}"
                OUTPUT_VARIABLE tessilo_build_id OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
if(NOT tessilo_build_id)
  set(tessilo_build_id "unknown")
endif()
set_source_files_properties("${CMAKE_SOURCE_DIR}/replay/build_identity.cpp" PROPERTIES
  COMPILE_DEFINITIONS "TESSILO_BUILD_ID=\"${tessilo_build_id}\"")
