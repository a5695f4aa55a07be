#pragma once
// The ShellExecuteA result for an errno from starting a program.
namespace posbench::launch {

int SpawnErrorResult(int error);

}  // namespace posbench::launch
