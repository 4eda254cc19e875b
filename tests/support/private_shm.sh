#!/bin/sh
# Runs a test program (and all it starts: its sound server, its window, the
# program under test) with a /dev/shm of its own, when this machine lets a
# process have a mount namespace of its own (root, or a user namespace);
# otherwise runs it as it is.
#
# Why: libjack, which PortAudio and the ALSA jack plugin load, keeps a
# Berkeley DB for its metadata under the machine's /dev/shm/jack_db-<uid>.
# A process killed while it holds that database's lock (a test stopped by
# its timeout, a run aborted with ^C) leaves the lock held, and from then on
# every PortAudio start on the machine waits for it forever: every sound
# test fails with "no sound arrived", until the machine restarts. With a
# /dev/shm of its own, each test program has a fresh one, and a lock left
# by a killed test dies with its namespace.
if [ -z "${ORVANTI_PRIVATE_SHM:-}" ] && unshare --mount --propagation private true 2>/dev/null; then
  exec unshare --mount --propagation private sh -c \
    'mount -t tmpfs -o mode=1777,size=256m orvanti-shm /dev/shm && ORVANTI_PRIVATE_SHM=1 exec "$@"' sh "$@"
fi
exec "$@"
