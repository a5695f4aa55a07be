#!/usr/bin/python3
"""A build folder under /tmp: the guest mounts its own /tmp over the host tree's, so the
tier must bring the build's folder back in there.

tier_under_tmp.py BUILD_DIR PROGRAM [ARGS...]

Lays out a build folder under the host's /tmp (the guest program copied in, the kernel
cache of BUILD_DIR shared) and runs the tier from it. Exit code: the tier's.
"""
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))


def main():
    build = os.path.abspath(sys.argv[1])
    program = os.path.abspath(sys.argv[2])
    cache = os.path.join(build, "kernel-vm")
    os.makedirs(os.path.join(cache, "kernel"), exist_ok=True)
    folder = tempfile.mkdtemp(prefix="posbench-tier-", dir="/tmp")
    try:
        work = os.path.join(folder, "kernel-vm")
        os.makedirs(work)
        # The kernel is unpacked once, in the real build's cache.
        os.symlink(os.path.join(cache, "kernel"), os.path.join(work, "kernel"))
        if os.path.exists(os.path.join(cache, "kvm-probe")):
            shutil.copy(os.path.join(cache, "kvm-probe"), work)
        os.symlink(os.path.join(build, "devices"), os.path.join(folder, "devices"))
        copy = os.path.join(folder, "tests", os.path.basename(program))
        os.makedirs(os.path.dirname(copy))
        shutil.copy(program, copy)
        return subprocess.call([sys.executable, os.path.join(HERE, "driver_tier.py"), folder, copy]
                               + sys.argv[3:])
    finally:
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
