# What a tool sends to the virtual devices' network port: the server's Telnet/COM-PORT
# answers on arbitrary bytes, and the UART framing model on arbitrary settings.
set(line_dir ${CMAKE_SOURCE_DIR}/devices/line)
posbench_add_fuzzer(fuzz_device_line
  ${CMAKE_CURRENT_SOURCE_DIR}/fuzz_device_line.cpp
  ${line_dir}/com_port_responder.cpp
  ${CMAKE_SOURCE_DIR}/platform/comm/line_settings.cpp
  ${line_dir}/uart_framing.cpp
  ${CMAKE_SOURCE_DIR}/platform/comm/telnet_com_port.cpp)
