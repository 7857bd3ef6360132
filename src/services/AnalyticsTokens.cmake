# Turns the analytics token file (a JSON object: "KEY_001" ... "KEY_113" without "KEY_056", each a
# token of 6 lower-case letters or digits, all distinct) into a C++ header. Any other content stops
# the build with a message naming the file and the fault.
#   cmake -DTOKENS_FILE=<json> -DOUTPUT=<header> -P AnalyticsTokens.cmake
cmake_minimum_required(VERSION 3.25)

function(token_error what)
  message(FATAL_ERROR "analytics tokens: ${TOKENS_FILE}: ${what}")
endfunction()

if(NOT DEFINED TOKENS_FILE OR NOT DEFINED OUTPUT)
  message(FATAL_ERROR "analytics tokens: call with -DTOKENS_FILE=<json> -DOUTPUT=<header>")
endif()
if(NOT EXISTS "${TOKENS_FILE}" OR IS_DIRECTORY "${TOKENS_FILE}")
  token_error("file not found")
endif()
file(READ "${TOKENS_FILE}" text)

string(JSON root_type ERROR_VARIABLE parse_error TYPE "${text}")
if(parse_error)
  token_error("not valid JSON (${parse_error})")
endif()
if(NOT root_type STREQUAL "OBJECT")
  token_error("expected a JSON object of key names to tokens, found ${root_type}")
endif()

set(names "")
foreach(number RANGE 1 113)
  if(number EQUAL 56)
    continue()
  endif()
  string(LENGTH "${number}" digits)
  math(EXPR pad "3 - ${digits}")
  string(REPEAT "0" ${pad} zeros)
  list(APPEND names "KEY_${zeros}${number}")
endforeach()

# Every member must be one of the expected names, so no typo hides behind a correct count.
string(JSON member_count LENGTH "${text}")
if(member_count GREATER 0)
  math(EXPR last_member "${member_count} - 1")
  foreach(index RANGE 0 ${last_member})
    string(JSON member MEMBER "${text}" ${index})
    if(NOT member IN_LIST names)
      token_error("unexpected key \"${member}\" (keys are KEY_001 to KEY_113 without KEY_056)")
    endif()
  endforeach()
endif()

set(seen_tokens "")
set(constants "")
set(table "")
foreach(name IN LISTS names)
  string(JSON token_type ERROR_VARIABLE missing TYPE "${text}" ${name})
  if(missing)
    token_error("missing key \"${name}\"")
  endif()
  if(NOT token_type STREQUAL "STRING")
    token_error("the token of \"${name}\" is a ${token_type}, not a string")
  endif()
  # The JSON reader keeps the last of repeated members; a repeated key is a fault of the file.
  string(REGEX MATCHALL "\"${name}\"[ \t\r\n]*:" occurrences "${text}")
  list(LENGTH occurrences occurrence_count)
  if(occurrence_count GREATER 1)
    token_error("key \"${name}\" appears ${occurrence_count} times")
  endif()
  string(JSON token GET "${text}" ${name})
  if(NOT token MATCHES "^[a-z0-9][a-z0-9][a-z0-9][a-z0-9][a-z0-9][a-z0-9]$")
    token_error("the token of \"${name}\" is \"${token}\"; a token is 6 lower-case letters or digits")
  endif()
  list(FIND seen_tokens "${token}" earlier)
  if(NOT earlier EQUAL -1)
    list(GET names ${earlier} earlier_name)
    token_error("\"${name}\" repeats the token \"${token}\" of \"${earlier_name}\"")
  endif()
  list(APPEND seen_tokens "${token}")
  string(APPEND constants "inline constexpr std::string_view ${name} = \"${token}\";\n")
  string(APPEND table "    {\"${name}\", ${name}},\n")
endforeach()
list(LENGTH names count)
cmake_path(GET TOKENS_FILE FILENAME source_name)

set(header "#pragma once
// Generated at build time from ${source_name}; edit that file, not this one.
#include <array>
#include <string_view>
#include <utility>

namespace ew::analytics_tokens {

${constants}
// Every key name with its token, in key order.
inline constexpr std::array<std::pair<std::string_view, std::string_view>, ${count}> ALL{{
${table}}};

}  // namespace ew::analytics_tokens
")

# Rewrite only on change so a touched but equal file does not rebuild everything that includes it.
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" previous)
  if(previous STREQUAL header)
    return()
  endif()
endif()
file(WRITE "${OUTPUT}" "${header}")
