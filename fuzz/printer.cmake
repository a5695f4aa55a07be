# The virtual printer on arbitrary byte streams, in two targets. Their sources are built
# into each target so that the fuzzer sees their coverage.
set(virtual_printer_dir ${CMAKE_SOURCE_DIR}/devices/virtual-printer)

# The decoder alone, bytes to commands, fast enough for a short run to go deep. Only its
# own two sources: after every input the fuzzer walks the counters of all the code it is
# built with. And without the comparison tracing: the seed streams hold the commands'
# prefixes from the start, so the tracing that would find them cost a third of the run
# and, in runs side by side, found nothing more.
posbench_add_fuzzer(fuzz_printer_decoder
  ${CMAKE_CURRENT_SOURCE_DIR}/fuzz_printer_decoder.cpp
  ${virtual_printer_dir}/command_table.cpp
  ${virtual_printer_dir}/escpos_decoder.cpp)
target_compile_options(fuzz_printer_decoder PRIVATE -fno-sanitize-coverage=trace-cmp)

# The command log, layout (every model, with its cutter), barcodes, symbols and the
# renderer, drawing small pages in memory.
find_package(Freetype REQUIRED)
find_package(PNG REQUIRED)
find_path(QRENCODE_INCLUDE_DIR qrencode.h REQUIRED)
find_library(QRENCODE_LIBRARY qrencode REQUIRED)
posbench_add_fuzzer(fuzz_printer_render
  ${CMAKE_CURRENT_SOURCE_DIR}/fuzz_printer_render.cpp
  ${virtual_printer_dir}/barcode.cpp
  ${virtual_printer_dir}/barcode_code128.cpp
  ${virtual_printer_dir}/barcode_code93.cpp
  ${virtual_printer_dir}/barcode_ean_upc.cpp
  ${virtual_printer_dir}/barcode_wide_narrow.cpp
  ${virtual_printer_dir}/bit_image.cpp
  ${virtual_printer_dir}/code_page.cpp
  ${virtual_printer_dir}/command_log.cpp
  ${virtual_printer_dir}/command_table.cpp
  ${virtual_printer_dir}/ean13.cpp
  ${virtual_printer_dir}/escpos_decoder.cpp
  ${virtual_printer_dir}/glyph_cache.cpp
  ${virtual_printer_dir}/paper_cut.cpp
  ${virtual_printer_dir}/printer_model.cpp
  ${virtual_printer_dir}/receipt_image.cpp
  ${virtual_printer_dir}/receipt_layout.cpp
  ${virtual_printer_dir}/receipt_text.cpp
  ${virtual_printer_dir}/two_d_symbol.cpp)
target_include_directories(fuzz_printer_render PRIVATE ${QRENCODE_INCLUDE_DIR})
target_link_libraries(fuzz_printer_render PRIVATE Freetype::Freetype PNG::PNG
  ${QRENCODE_LIBRARY})
