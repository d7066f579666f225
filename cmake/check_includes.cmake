# Fails when a source includes against the order of the layers (run by ctest as
# `cmake -DSOURCE_DIR=... -P check_includes.cmake`). Each folder lists the folders it may
# include from; model and presentation are one library, but model's own files still include
# nothing of presentation. The game's folders include no system header: only the standard
# library's, which have no dot or slash in their names.
cmake_minimum_required(VERSION 3.25)
set(allowed_engine engine)
set(allowed_online engine online)
set(allowed_model engine model)
set(allowed_presentation engine model presentation)
set(allowed_services engine online model services)
set(allowed_play engine online model presentation services play)
set(allowed_platform engine online platform)
# The replay verifies scores on the server, so it sits on the game alone: the sizes the rules
# need come from the game's own image table, not from the drawn files.
set(allowed_replay engine online model presentation services play replay)
set(allowed_app engine online model presentation services play replay platform app)
# The server verifies on the replay and speaks the online domain; it has no screens.
set(allowed_server engine online model presentation services play replay platform server)
# The art generator draws every image at the size of the game's own table, the one the rules
# read.
set(allowed_tools engine model presentation tools)
# Tests and benchmarks reach every layer, through the same rooted paths.
set(every_folder engine online model presentation services play replay platform app server tools)
set(allowed_tests ${every_folder} tests)
set(allowed_bench ${every_folder} tests bench)
set(game_folders model presentation services play replay app)

set(faults 0)
foreach(folder ${every_folder} tests bench)
  file(GLOB_RECURSE sources "${SOURCE_DIR}/${folder}/*.h" "${SOURCE_DIR}/${folder}/*.cpp")
  foreach(source IN LISTS sources)
    file(STRINGS "${source}" lines REGEX "^[ \t]*#[ \t]*include")
    file(RELATIVE_PATH name "${SOURCE_DIR}" "${source}")
    foreach(line IN LISTS lines)
      # A path that climbs out of its folder hides which layer it reaches.
      if(line MATCHES "#[ \t]*include[ \t]*\"[^\"]*\\.\\./")
        message("${name}: includes by a path that climbs out of its folder: ${line}")
        math(EXPR faults "${faults} + 1")
      elseif(line MATCHES "#[ \t]*include[ \t]*\"([a-z_]+)/")
        set(target "${CMAKE_MATCH_1}")
        if(NOT target IN_LIST allowed_${folder})
          message("${name}: ${folder}/ may not include from ${target}/: ${line}")
          math(EXPR faults "${faults} + 1")
        endif()
      elseif(line MATCHES "#[ \t]*include[ \t]*<([^>]*)>")
        if(folder IN_LIST game_folders AND CMAKE_MATCH_1 MATCHES "[./]")
          message("${name}: ${folder}/ includes a system header: ${line}")
          math(EXPR faults "${faults} + 1")
        endif()
      endif()
    endforeach()
  endforeach()
endforeach()
if(faults GREATER 0)
  message(FATAL_ERROR "${faults} includes against the order of the layers")
endif()
message("includes follow the order of the layers")
