# Settings of the build that the program shows: the store page and the support address.
set(ORVANE_STORE_URL "https://orvane.org/download" CACHE STRING "Orvane's page in the application store (an http or https URL)")
set(ORVANE_SUPPORT_ADDRESS "support@orvane.org" CACHE STRING "The e-mail address behind Contact Support")

# Only what parses as a URL with a host; no quote, space or backslash can reach the source.
if(NOT ORVANE_STORE_URL MATCHES "^https?://[A-Za-z0-9]([A-Za-z0-9.-]*[A-Za-z0-9])?(:[0-9]+)?(/[^ \t\"<>\\\\^`{|}]*)?(\\?[^ \t\"<>\\\\^`{|}#]*)?$")
  message(FATAL_ERROR "ORVANE_STORE_URL is not a URL: \"${ORVANE_STORE_URL}\"")
endif()
if(NOT ORVANE_SUPPORT_ADDRESS MATCHES "^[A-Za-z0-9._%+-]+@[A-Za-z0-9]([A-Za-z0-9.-]*[A-Za-z0-9])?$")
  message(FATAL_ERROR "ORVANE_SUPPORT_ADDRESS is not an e-mail address: \"${ORVANE_SUPPORT_ADDRESS}\"")
endif()
configure_file(${PROJECT_SOURCE_DIR}/cmake/build_settings.h.in ${PROJECT_BINARY_DIR}/generated/build_settings.h @ONLY)
