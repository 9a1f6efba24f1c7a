# Sets `result` to what is wrong with the store URL or the support address, or to nothing.
# Only what parses as a URL with a host passes; no quote, space or backslash can reach the source.
function(orvane_check_build_settings url address result)
  set(problem "")
  if(NOT url MATCHES "^https?://[A-Za-z0-9]([A-Za-z0-9.-]*[A-Za-z0-9])?(:[0-9]+)?(/[^ \t\"<>\\\\^`{|}?#]*)?(\\?[^ \t\"<>\\\\^`{|}#]*)?$")
    set(problem "ORVANE_STORE_URL is not a URL: \"${url}\"")
  elseif(NOT address MATCHES "^[A-Za-z0-9._%+-]+@[A-Za-z0-9]([A-Za-z0-9.-]*[A-Za-z0-9])?$")
    set(problem "ORVANE_SUPPORT_ADDRESS is not an e-mail address: \"${address}\"")
  endif()
  set(${result} "${problem}" PARENT_SCOPE)
endfunction()
