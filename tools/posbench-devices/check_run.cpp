#include "tools/posbench-devices/check_run.h"

#include <pthread.h>
#ifndef _WIN32
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>

#include "tools/posbench-devices/device_targets.h"

namespace posbench::devices {
namespace {

// An open device holds up to four descriptors (the device or socket, its deadline timer,
// a lock file being written, a name lookup); the rest of the program keeps a few dozen.
constexpr long kDescriptorsPerOpen = 4;
constexpr long kDescriptorsKept = 64;
// After the deadline, a read cut short by it ends within a fraction of a millisecond;
// this much longer lets its own result in.
constexpr auto kDeadlineGrace = std::chrono::milliseconds(300);
// Each device waiting for its answer has a worker of its own, so that the run lasts as
// long as the slowest device. A worker's stack holds a few kilobytes at most (the
// deepest path is a name lookup for a device server), so it gets a small one; the
// sanitizers' own bookkeeping needs more.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr std::size_t kWorkerStack = 4u << 20;
#else
constexpr std::size_t kWorkerStack = 256u << 10;
#endif
#ifdef _WIN32
// Windows limits no process to a small table of descriptors: a worker per device, up to
// this many at once.
constexpr long kWindowsHandleRoom = 1L << 14;
#endif

struct SharedRun {
    explicit SharedRun(int opens) : gate(opens) {}
    OpenGate gate;
    CheckSettings settings;
    CheckClock::time_point deadline;
    std::mutex lock;
    std::condition_variable changed;
    std::vector<DeviceToCheck> devices;
    std::vector<std::string> targets;
    std::vector<std::size_t> queue;  // the devices a worker checks, in order
    std::vector<DeviceReport> reports;
    std::vector<bool> started, finished;
    std::size_t next = 0;
    std::size_t done = 0;
};

DeviceReport NotPresent(const DeviceToCheck& device, const DeviceTarget& resolution) {
    DeviceReport report;
    report.device = device;
    report.target = resolution.target;
    report.result = CheckResult::kNotFound;
    report.detail = resolution.target.empty() ? device.name + " names no device"
                                              : device.name + " points at " + resolution.target +
                                                    ", which is not present now";
    return report;
}

// The report of a second name for a device checked under another: the same answer,
// unless it names the device as another kind, which is asked nothing.
DeviceReport SameDevice(const DeviceToCheck& device, const std::string& target,
                        const DeviceReport& checked) {
    DeviceReport report = checked;
    report.device = device;
    report.target = target;
    const std::string same = "the same device as " + checked.device.name;
    if (device.kind != checked.device.kind) {
        report = DeviceReport{};
        report.device = device;
        report.target = target;
        report.result = CheckResult::kError;
        report.detail = same + ", which is checked as a " + KindName(checked.device.kind);
        return report;
    }
    report.detail = checked.detail.empty() ? same : same + ": " + checked.detail;
    return report;
}

void Work(const std::shared_ptr<SharedRun>& run) {
    for (;;) {
        std::size_t index = 0;
        {
            std::lock_guard<std::mutex> guard(run->lock);
            if (run->next >= run->queue.size() || CheckClock::now() >= run->deadline) break;
            index = run->queue[run->next++];
            run->started[index] = true;
        }
        DeviceReport report = CheckDevice(run->devices[index], run->targets[index], run->settings,
                                          run->deadline, run->gate);
        std::lock_guard<std::mutex> guard(run->lock);
        run->reports[index] = std::move(report);
        run->finished[index] = true;
        ++run->done;
        run->changed.notify_all();
    }
}

void* WorkerMain(void* argument) {
    std::unique_ptr<std::shared_ptr<SharedRun>> run(
        static_cast<std::shared_ptr<SharedRun>*>(argument));
    Work(*run);
    return nullptr;
}

// Starts a detached worker with a small stack; false when the system has no thread left.
bool StartWorker(const std::shared_ptr<SharedRun>& run) {
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, kWorkerStack);
    pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
    auto* argument = new std::shared_ptr<SharedRun>(run);
    pthread_t thread;
    const bool started = pthread_create(&thread, &attributes, WorkerMain, argument) == 0;
    pthread_attr_destroy(&attributes);
    if (!started) delete argument;
    return started;
}

// Makes room in the descriptor table for count descriptors before the workers start.
// The kernel grows a table that threads share by waiting out an RCU grace period, and
// every thread opening a descriptor meanwhile waits with it: grown as hundreds of
// workers open their devices, each doubling of the table would stall all of them for
// milliseconds.
void ReserveDescriptors(long count) {
#ifdef _WIN32
    (void)count;  // Windows has no descriptor table to grow
#else
    const int fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    const int highest = ::fcntl(fd, F_DUPFD_CLOEXEC, static_cast<int>(count - 1));
    if (highest >= 0) ::close(highest);
    ::close(fd);
#endif
}

}  // namespace

long RaiseDescriptorLimit() {
#ifdef _WIN32
    return kWindowsHandleRoom;
#else
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) return 1024;
    if (limit.rlim_cur < limit.rlim_max) {
        rlimit raised = limit;
        raised.rlim_cur = limit.rlim_max;
        if (::setrlimit(RLIMIT_NOFILE, &raised) == 0) limit = raised;
    }
    return limit.rlim_cur == RLIM_INFINITY ? 1L << 20 : static_cast<long>(limit.rlim_cur);
#endif
}

int OpensWithin(long limit) {
    return static_cast<int>(std::max(1L, (limit - kDescriptorsKept) / kDescriptorsPerOpen));
}

CheckRun RunChecks(const std::vector<DeviceToCheck>& devices, const CheckRunOptions& options) {
    const CheckClock::time_point deadline = CheckClock::now() + options.timeout;
    auto run = std::make_shared<SharedRun>(std::max(options.jobs, 1));
    run->settings = options.settings;
    run->deadline = deadline;
    run->devices = devices;
    run->reports.resize(devices.size());
    run->started.assign(devices.size(), false);
    run->finished.assign(devices.size(), false);

    // The namespace is read once: what each name stands for now. The workers open each
    // device once, under the first name given for it.
    const std::vector<DeviceTarget> resolved = ResolveDeviceTargets(devices);
    std::map<std::string, std::size_t> firstName;  // by device identity
    std::vector<std::size_t> checkedAs(devices.size());
    for (std::size_t i = 0; i < devices.size(); ++i) {
        run->targets.push_back(resolved[i].target);
        checkedAs[i] = i;
        if (!resolved[i].present) {
            run->reports[i] = NotPresent(devices[i], resolved[i]);
            run->finished[i] = true;
            continue;
        }
        const auto [first, isNew] = firstName.emplace(DeviceIdentity(resolved[i].target), i);
        checkedAs[i] = first->second;
        if (isNew) run->queue.push_back(i);
    }

    // A worker per device, as many as the descriptors allow; with fewer, each takes the
    // next device when it is done.
    const long limit = RaiseDescriptorLimit();
    const int workers = std::min<int>(OpensWithin(limit), static_cast<int>(run->queue.size()));
    ReserveDescriptors(std::min(limit, kDescriptorsKept + kDescriptorsPerOpen * workers));
    int started = 0;
    while (started < workers && StartWorker(run)) ++started;
    if (started == 0) Work(run);  // no thread to be had: one device after another

    CheckRun result;
    {
        std::unique_lock<std::mutex> guard(run->lock);
        run->changed.wait_until(guard, deadline + kDeadlineGrace,
                                [&] { return run->done == run->queue.size(); });
        result.reports = run->reports;
        for (const std::size_t i : run->queue) {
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
        // Workers are detached: once every device is done each finds nothing left and ends
        // at once, holding only its share of the run.
        result.stragglers = run->done < run->queue.size();
    }
    for (std::size_t i = 0; i < devices.size(); ++i) {
        if (checkedAs[i] != i)
            result.reports[i] =
                SameDevice(devices[i], run->targets[i], result.reports[checkedAs[i]]);
    }
    return result;
}

}  // namespace posbench::devices
