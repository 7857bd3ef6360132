# The ad service's game identifier: 7 decimal digits, given to the ad network at start-up.
# Another file can stand in for this one: cmake -DEMBERWALK_AD_SERVICE_CONFIG=/path/to/file.cmake
set(EMBERWALK_AD_GAME_ID "4417208")
