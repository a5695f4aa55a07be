# The virtual printer's decoder, layout and renderer on arbitrary byte streams. Their
# sources are built into the target so that the fuzzer sees their coverage.
find_package(Freetype REQUIRED)
find_package(PNG REQUIRED)
set(virtual_printer_dir ${CMAKE_SOURCE_DIR}/devices/virtual-printer)
posbench_add_fuzzer(fuzz_printer_stream
  ${CMAKE_CURRENT_SOURCE_DIR}/fuzz_printer_stream.cpp
  ${virtual_printer_dir}/command_log.cpp
  ${virtual_printer_dir}/ean13.cpp
  ${virtual_printer_dir}/escpos_decoder.cpp
  ${virtual_printer_dir}/glyph_cache.cpp
  ${virtual_printer_dir}/receipt_image.cpp
  ${virtual_printer_dir}/receipt_layout.cpp
  ${virtual_printer_dir}/receipt_text.cpp)
target_link_libraries(fuzz_printer_stream PRIVATE posbench_base Freetype::Freetype PNG::PNG)
