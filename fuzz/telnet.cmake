# The Telnet/COM-PORT decoder and the network serial port's session on arbitrary bytes
# from a server.
set(comm_dir ${CMAKE_SOURCE_DIR}/platform/comm)
posbench_add_fuzzer(fuzz_telnet_stream
  ${CMAKE_CURRENT_SOURCE_DIR}/fuzz_telnet_stream.cpp
  ${comm_dir}/telnet_com_port.cpp
  ${comm_dir}/posix/rfc2217_session.cpp)
