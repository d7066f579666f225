# Fails the configure when a library links one of ours that its layer may not use, so the
# link graph keeps the order the include check holds for the sources. Each library lists the
# libraries of ours it may link directly; libraries from outside the project are free.
set(links_allowed_tessilo_engine "")
set(links_allowed_tessilo_online tessilo_engine)
set(links_allowed_tessilo_model tessilo_engine)
set(links_allowed_tessilo_services tessilo_online tessilo_model tessilo_engine)
set(links_allowed_tessilo_play tessilo_services tessilo_model tessilo_online tessilo_engine)
set(links_allowed_tessilo_game tessilo_play)
set(links_allowed_tessilo_digest "")
set(links_allowed_tessilo_platform tessilo_digest tessilo_online tessilo_engine)
set(links_allowed_tessilo_platform_sdl tessilo_platform tessilo_online tessilo_engine)
# The replay takes the images' sizes from the game's own table: no platform code.
set(links_allowed_tessilo_replay tessilo_game tessilo_play tessilo_services tessilo_model
    tessilo_online tessilo_engine)
set(links_allowed_tessilo_server tessilo_replay tessilo_platform tessilo_digest tessilo_online tessilo_engine)
set(links_allowed_tessilo_app tessilo_replay tessilo_platform_sdl tessilo_platform
    tessilo_digest tessilo_game tessilo_online tessilo_engine)
set(links_allowed_tessilo_sim tessilo_app tessilo_replay tessilo_platform tessilo_game
    tessilo_online tessilo_engine)
set(links_allowed_tessilo-server tessilo_server)

function(tessilo_check_link_layers)
  set(faults 0)
  foreach(target IN ITEMS tessilo_engine tessilo_online tessilo_model tessilo_services
                          tessilo_play tessilo_game tessilo_digest tessilo_platform
                          tessilo_platform_sdl tessilo_replay tessilo_server tessilo_app
                          tessilo_sim tessilo-server)
    if(NOT TARGET ${target})
      continue()
    endif()
    get_target_property(type ${target} TYPE)
    set(links "")
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(links ${target} LINK_LIBRARIES)
    endif()
    get_target_property(interface ${target} INTERFACE_LINK_LIBRARIES)
    list(APPEND links ${interface})
    list(TRANSFORM links REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1")
    list(REMOVE_DUPLICATES links)
    foreach(link IN LISTS links)
      if(link MATCHES "^tessilo" AND NOT link IN_LIST links_allowed_${target})
        message(SEND_ERROR "${target} may not link ${link} (cmake/check_links.cmake)")
        math(EXPR faults "${faults} + 1")
      endif()
    endforeach()
  endforeach()
  if(faults GREATER 0)
    message(FATAL_ERROR "${faults} links against the order of the layers")
  endif()
endfunction()
