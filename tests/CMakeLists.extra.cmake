# The desktop player's host (player/), driven without a window.
wheelora_test(test_player player ${CMAKE_CURRENT_SOURCE_DIR}/player wheelora_player_host)
