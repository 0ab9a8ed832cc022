#pragma once

#include <cstddef>
#include <functional>
#include <string_view>

namespace morvane {

// How many processors a process allowed `affinityCount` of them may keep busy
// under a cgroup v2 `cpu.max` of `cpuMax` ("QUOTA PERIOD" in microseconds, or
// "max PERIOD" for no limit): a quota of one and a half periods is two
// processors, of half a period one. Text that is not a cpu.max leaves the
// count as it is. At least 1.
unsigned usableProcessorCount(unsigned affinityCount, std::string_view cpuMax);

// How many processors this process may run on: those of its affinity mask
// where the system tells, no more than the cpu.max quotas of its cgroup and
// those above it allow, so that a launcher confined to two cores starts two
// threads, not one per processor of the machine. At least 1.
unsigned usableProcessors();

// Those left beside the one the window's thread takes: how many threads a
// reading may add at most while Qt starts. 0 on a single processor.
unsigned spareProcessors();

// Runs part(0) to part(parts - 1) at once: each but the first on a thread of
// its own, the first on the calling thread, which also runs those that no
// thread could be had for. Returns when all have ended. `part` must not throw.
void runInParts(std::size_t parts, const std::function<void(std::size_t)>& part);

} // namespace morvane
