#include "tools/posbench-devices/check_run.h"

#include <sys/resource.h>

#include <algorithm>
#include <cctype>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/comm/device_namespace.h"

namespace posbench::devices {
namespace {

// An open device holds up to four descriptors (the device or socket, its deadline timer,
// a lock file being written, a name lookup); the rest of the program keeps a few dozen.
constexpr long kDescriptorsPerOpen = 4;
constexpr long kDescriptorsKept = 64;
// After the deadline, a read cut short by it ends within a fraction of a millisecond;
// this much longer lets its own result in.
constexpr auto kDeadlineGrace = std::chrono::milliseconds(300);

std::string Lower(const std::string& text) {
    std::string lower = text;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

struct SharedRun {
    std::mutex lock;
    std::condition_variable changed;
    std::vector<DeviceToCheck> devices;
    std::vector<std::string> targets;
    std::vector<DeviceReport> reports;
    std::vector<bool> started, finished;
    std::size_t next = 0;
    std::size_t done = 0;
};

void Work(const std::shared_ptr<SharedRun>& run, const CheckSettings& settings,
          CheckClock::time_point deadline) {
    for (;;) {
        std::size_t index = 0;
        {
            std::lock_guard<std::mutex> guard(run->lock);
            if (run->next >= run->devices.size() || CheckClock::now() >= deadline) break;
            index = run->next++;
            run->started[index] = true;
        }
        DeviceReport report = CheckDevice(run->devices[index], run->targets[index], settings,
                                          deadline);
        std::lock_guard<std::mutex> guard(run->lock);
        run->reports[index] = std::move(report);
        run->finished[index] = true;
        ++run->done;
        run->changed.notify_all();
    }
}

}  // namespace

long RaiseDescriptorLimit() {
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) return 1024;
    if (limit.rlim_cur < limit.rlim_max) {
        rlimit raised = limit;
        raised.rlim_cur = limit.rlim_max;
        if (::setrlimit(RLIMIT_NOFILE, &raised) == 0) limit = raised;
    }
    return limit.rlim_cur == RLIM_INFINITY ? 1L << 20 : static_cast<long>(limit.rlim_cur);
}

int OpensWithin(long limit) {
    return static_cast<int>(std::max(1L, (limit - kDescriptorsKept) / kDescriptorsPerOpen));
}

CheckRun RunChecks(const std::vector<DeviceToCheck>& devices, const CheckRunOptions& options) {
    const CheckClock::time_point deadline = CheckClock::now() + options.timeout;
    auto run = std::make_shared<SharedRun>();
    run->devices = devices;
    run->reports.resize(devices.size());
    run->started.assign(devices.size(), false);
    run->finished.assign(devices.size(), false);

    // The namespace is read once: what each name stands for now.
    std::map<std::string, std::string> targets;
    for (const comm::DeviceEntry& entry : comm::ListDeviceEntries()) {
        if (entry.present) targets.emplace(Lower(entry.name), entry.target);
    }
    for (const DeviceToCheck& device : devices) {
        const auto found = targets.find(Lower(device.name));
        run->targets.push_back(found != targets.end() ? found->second : std::string());
    }

    const int workers = std::min<int>(
        {std::max(options.jobs, 1), OpensWithin(RaiseDescriptorLimit()),
         static_cast<int>(devices.size())});
    std::vector<std::thread> threads;
    for (int i = 0; i < workers; ++i)
        threads.emplace_back(Work, run, options.settings, deadline);

    CheckRun result;
    {
        std::unique_lock<std::mutex> guard(run->lock);
        run->changed.wait_until(guard, deadline + kDeadlineGrace,
                                [&] { return run->done == devices.size(); });
        result.reports = run->reports;
        for (std::size_t i = 0; i < devices.size(); ++i) {
            if (run->finished[i]) continue;
            DeviceReport& report = result.reports[i];
            report.device = devices[i];
            report.target = run->targets[i];
            report.result = CheckResult::kTimedOut;
            report.passed = false;
            report.detail = run->started[i] ? "no answer before the deadline"
                                            : "not reached before the deadline";
            report.milliseconds = options.timeout.count();
        }
        // Once every device is done, each worker finds nothing left and ends at once.
        result.stragglers = run->done < devices.size();
    }
    for (std::thread& thread : threads) {
        if (result.stragglers)
            thread.detach();
        else
            thread.join();
    }
    return result;
}

}  // namespace posbench::devices
