# The virtual printer's decoder, command table, layout (every model, with its cutter),
# barcodes, symbols and renderer on arbitrary byte streams. Their sources are built
# into the target so that the fuzzer sees their coverage.
find_package(Freetype REQUIRED)
find_package(PNG REQUIRED)
find_path(QRENCODE_INCLUDE_DIR qrencode.h REQUIRED)
find_library(QRENCODE_LIBRARY qrencode REQUIRED)
set(virtual_printer_dir ${CMAKE_SOURCE_DIR}/devices/virtual-printer)
posbench_add_fuzzer(fuzz_printer_stream
  ${CMAKE_CURRENT_SOURCE_DIR}/fuzz_printer_stream.cpp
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
target_include_directories(fuzz_printer_stream PRIVATE ${QRENCODE_INCLUDE_DIR})
target_link_libraries(fuzz_printer_stream PRIVATE posbench_base Freetype::Freetype PNG::PNG
  ${QRENCODE_LIBRARY})
