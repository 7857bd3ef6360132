# Runs the analytics token generator on faulty copies of the real token file and checks that each
# one stops with the message naming its fault, and that the real file goes through.
#   cmake -DGENERATOR=<AnalyticsTokens.cmake> -DGOOD=<tokens.json> -DWORK=<scratch dir> -P this
cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
file(READ "${GOOD}" good)
string(JSON first_token GET "${good}" KEY_001)

set(failures 0)

# run_case(<name> <file content, or the word MISSING> <expected message regex, or OK>)
function(run_case name content expected)
  set(input "${WORK}/${name}.json")
  set(output "${WORK}/${name}.h")
  if(NOT content STREQUAL "MISSING")
    file(WRITE "${input}" "${content}")
  endif()
  execute_process(COMMAND "${CMAKE_COMMAND}" "-DTOKENS_FILE=${input}" "-DOUTPUT=${output}" -P "${GENERATOR}"
                  RESULT_VARIABLE result ERROR_VARIABLE errors OUTPUT_QUIET)
  if(expected STREQUAL "OK")
    if(NOT result EQUAL 0 OR NOT EXISTS "${output}")
      message(SEND_ERROR "${name}: expected success, got ${result}: ${errors}")
      math(EXPR failures "${failures} + 1")
    else()
      file(READ "${output}" header)
      if(NOT header MATCHES "KEY_001 = \"${first_token}\"")
        message(SEND_ERROR "${name}: the header lacks the token of KEY_001")
        math(EXPR failures "${failures} + 1")
      endif()
    endif()
  else()
    string(REPLACE "\n" " " flat_errors "${errors}")
    string(REGEX REPLACE " +" " " flat_errors "${flat_errors}")
    if(result EQUAL 0 OR EXISTS "${output}" OR NOT flat_errors MATCHES "analytics tokens: .*${expected}")
      message(SEND_ERROR "${name}: expected a failure matching '${expected}', got ${result}: ${errors}")
      math(EXPR failures "${failures} + 1")
    endif()
  endif()
  set(failures ${failures} PARENT_SCOPE)
endfunction()

run_case(good "${good}" OK)
run_case(missing MISSING "file not found")
run_case(truncated "{\"KEY_001\": \"abc123\"" "not valid JSON")
run_case(array "[\"abc123\"]" "expected a JSON object")

string(JSON no_last REMOVE "${good}" KEY_113)
run_case(no_last "${no_last}" "missing key \"KEY_113\"")

string(JSON with_056 SET "${good}" KEY_056 "\"zz0560\"")
run_case(with_056 "${with_056}" "unexpected key \"KEY_056\"")

string(JSON lower_name REMOVE "${good}" KEY_010)
string(JSON lower_name SET "${lower_name}" key_010 "\"zz0100\"")
run_case(lower_name "${lower_name}" "unexpected key \"key_010\"")

string(JSON short SET "${good}" KEY_020 "\"abc12\"")
run_case(short "${short}" "the token of \"KEY_020\" is \"abc12\"; a token is 6 lower-case letters or digits")

string(JSON upper SET "${good}" KEY_021 "\"ABC123\"")
run_case(upper "${upper}" "the token of \"KEY_021\" is \"ABC123\"")

string(JSON symbol SET "${good}" KEY_022 "\"abc-12\"")
run_case(symbol "${symbol}" "the token of \"KEY_022\" is \"abc-12\"")

string(JSON number SET "${good}" KEY_030 "123456")
run_case(number "${number}" "the token of \"KEY_030\" is a NUMBER, not a string")

string(JSON repeated SET "${good}" KEY_002 "\"${first_token}\"")
run_case(repeated "${repeated}" "\"KEY_002\" repeats the token \"${first_token}\" of \"KEY_001\"")

string(REPLACE "\"KEY_050\"" "\"KEY_049\"" repeated_key "${good}")
run_case(repeated_key "${repeated_key}" "key \"KEY_049\" appears 2 times")

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} token file case(s) failed")
endif()
