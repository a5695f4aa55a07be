#pragma once
// What posbench-devices check tells: a table for people, JSON for scripts (one object per
// device), and the Prometheus text format for node_exporter's textfile collector.
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "tools/posbench-devices/device_check.h"

namespace posbench::devices {

// NAME KIND TARGET RESULT STATUS MS, one row per device, then the reasons of failures.
std::string FormatCheckTable(const std::vector<DeviceReport>& reports);

// A JSON array with one object per device on a line of its own. Every object has name,
// kind, target, result, passed, status, detail and milliseconds; a scale's also weight,
// unit and scale_status, a printer's conditions and status_bytes (null where nothing came).
std::string FormatCheckJson(const std::vector<DeviceReport>& reports);

// posbench_device_up and posbench_device_check_seconds for every device, one gauge per
// printer condition (posbench_printer_cover_open ...) for every printer that answered,
// and posbench_check_timestamp_seconds, the time of the run: the families in name order,
// each family's devices in name order.
std::string FormatCheckMetrics(const std::vector<DeviceReport>& reports, double unixTime);

// Writes text to out and flushes it; false with the reason when it could not (a reader
// of a pipe that went away).
bool WriteReport(std::ostream& out, const std::string& text, std::string& error);

// JSON string contents and Prometheus label values, escaped.
std::string JsonEscaped(const std::string& text);
std::string LabelEscaped(const std::string& text);

}  // namespace posbench::devices
