# The wave parser on arbitrary file contents: whatever it accepts must hold together.
set(sound_dir ${CMAKE_SOURCE_DIR}/platform/sound)
posbench_add_fuzzer(fuzz_wave_parser
  ${CMAKE_CURRENT_SOURCE_DIR}/fuzz_wave_parser.cpp
  ${sound_dir}/wave_parser.cpp)
