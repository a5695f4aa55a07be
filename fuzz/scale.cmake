# Reply rendering and status decoding on arbitrary reply bytes. Their sources are built
# into the target so that the fuzzer sees their coverage.
set(scale_dir ${CMAKE_SOURCE_DIR}/scale)
posbench_add_fuzzer(fuzz_scale_reply
  ${CMAKE_CURRENT_SOURCE_DIR}/fuzz_scale_reply.cpp
  ${scale_dir}/render_reply.cpp
  ${scale_dir}/scale_status.cpp)
