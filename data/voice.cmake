# The built-in voice: the words 200-253 spoken by espeak-ng into bin/Tambel/. Optional: without
# espeak-ng (or Python) there is no pack and the built-in voice stays silent.
find_program(ORVALE_ESPEAK_NG espeak-ng)
find_program(ORVALE_SOX sox)
find_package(Python3 COMPONENTS Interpreter QUIET)
if(ORVALE_ESPEAK_NG AND Python3_Interpreter_FOUND)
  set(ORVALE_VOICE_DIR ${ORVALE_BIN_DIR}/Tambel)
  set(ORVALE_VOICE_SCRIPT ${CMAKE_SOURCE_DIR}/tools/make_voice_pack.py)
  set(ORVALE_VOICE_WORDS)
  foreach(n RANGE 200 253)
    list(APPEND ORVALE_VOICE_WORDS ${ORVALE_VOICE_DIR}/${n}.wav)
  endforeach()
  set(ORVALE_VOICE_TOOLS ${ORVALE_ESPEAK_NG})
  if(ORVALE_SOX)
    list(APPEND ORVALE_VOICE_TOOLS ${ORVALE_SOX})
  endif()
  add_custom_command(OUTPUT ${ORVALE_VOICE_WORDS}
    COMMAND ${Python3_EXECUTABLE} ${ORVALE_VOICE_SCRIPT} ${ORVALE_VOICE_DIR} ${ORVALE_VOICE_TOOLS}
    DEPENDS ${ORVALE_VOICE_SCRIPT}
    COMMENT "Speaking the voice pack with espeak-ng"
    VERBATIM)
  add_custom_target(orvale_voice ALL DEPENDS ${ORVALE_VOICE_WORDS})
  install(DIRECTORY ${ORVALE_VOICE_DIR} DESTINATION ${ORVALE_INSTALL_DATA_DIR})
else()
  message(STATUS "espeak-ng not found: no built-in voice pack")
endif()
