# Tests outside the engine's and the game's trees.

# The asset pack: the built pack (build/assets) checked against assets-src/manifest.txt through
# the engine's loaders, and the generator's own parts. The pack must exist first.
wheelora_test(test_assetgen assets-pack ${CMAKE_CURRENT_SOURCE_DIR}/assetgen engine)
if(TARGET test_assetgen)
    add_dependencies(test_assetgen assets)
    target_link_libraries(test_assetgen PRIVATE assetgen_core)
    target_compile_definitions(test_assetgen PRIVATE
        WHEELORA_ASSETGEN_EXE="$<TARGET_FILE:wheelora-assetgen>")
endif()

# The desktop player's host (player/), driven without a window.
wheelora_test(test_player player ${CMAKE_CURRENT_SOURCE_DIR}/player wheelora_player_host)
