#!/usr/bin/env bash
# A gamepad plugged into the real program. A pad needs the kernel: SFML finds
# pads as /dev/input/js* devices, and a test makes one through /dev/uinput.
# Where there is no /dev/uinput no pad can be made, so the run is skipped and
# says why; the pad's input is tested through its events meanwhile
# (GamepadInputTest, GamepadPlayTest). Exit 77 is the skip (SKIP_RETURN_CODE
# in tests/CMakeLists.txt).
set -u

skip() {
  echo "SKIP: $*"
  exit 77
}

if [ ! -e /dev/uinput ]; then
  skip "this machine has no /dev/uinput (no virtual input devices), so no gamepad can be plugged in"
fi
if [ ! -c /dev/uinput ] || [ ! -w /dev/uinput ]; then
  skip "/dev/uinput is here but is not a character device this user may write"
fi
skip "/dev/uinput is here, but the virtual-pad run is not written yet (it needs a pad made against linux/uinput.h)"
