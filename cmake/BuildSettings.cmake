# Settings of the build that the program shows: the store page and the support address.
set(ORVANE_STORE_URL "https://orvane.org/download" CACHE STRING "Orvane's page in the application store (an http or https URL)")
set(ORVANE_SUPPORT_ADDRESS "support@orvane.org" CACHE STRING "The e-mail address behind Contact Support")

include(${CMAKE_CURRENT_LIST_DIR}/CheckBuildSettings.cmake)
orvane_check_build_settings("${ORVANE_STORE_URL}" "${ORVANE_SUPPORT_ADDRESS}" problem)
if(problem)
  message(FATAL_ERROR "${problem}")
endif()
configure_file(${PROJECT_SOURCE_DIR}/cmake/build_settings.h.in ${PROJECT_BINARY_DIR}/generated/build_settings.h @ONLY)
