#!/bin/sh
# The guest's first process: loads the drivers, mounts the host's tree (read only) and
# the host's output folder, and runs the host's script run.sh from that folder inside
# the host's tree, with the guest's own proc, sys (configfs in it, for USB gadgets), dev
# and a fresh /tmp (the output folder is /tmp/out there). Its exit code goes to the
# output folder as exit-code; then the guest powers off. Folders of the host's /tmp
# that the run needs (listed in host-tmp-paths) are bound back in at their own paths.
mount -t proc proc /proc
mount -t sysfs sys /sys
mount -t devtmpfs dev /dev
for module in $(cat /lib/modules/order); do
  insmod /lib/modules/$module.ko || echo "guest: insmod $module failed"
done
mount -t 9p -o trans=virtio,version=9p2000.L,ro host /host
mount -t 9p -o trans=virtio,version=9p2000.L out /out
mount -o bind /host/tmp /hosttmp
mount -t proc proc /host/proc
mount -t sysfs sys /host/sys
mount -t devtmpfs dev /host/dev
mount -t configfs configfs /host/sys/kernel/config
mount -t tmpfs tmp /host/tmp
mkdir -p /host/dev/pts /host/tmp/out
mount -t devpts devpts /host/dev/pts
mount -o bind /out /host/tmp/out
# A build under the host's /tmp: its folders come back at their own paths.
while read -r path; do
  mkdir -p "/host/tmp/$path" && mount -o bind "/hosttmp/$path" "/host/tmp/$path"
done < /out/host-tmp-paths
echo "guest: ready"
chroot /host /bin/sh /tmp/out/run.sh < /dev/console > /dev/console 2>&1
echo "$?" > /out/exit-code
echo "guest: done"
poweroff -f
