#!/usr/bin/env bash
# Runs a command against a private Xvfb display, for the few tests that need real windows:
#   tests/display/with-xvfb.sh COMMAND [ARGS...]
# Xvfb picks a free display itself (-displayfd), so parallel runs never collide, and -noreset
# keeps the atoms below alive between clients. There is no window manager, so the atoms JUCE
# only looks up (window-manager protocols, _NET_WM_* hints) would not exist and its first
# window would die with BadAtom: they are created and announced in _NET_SUPPORTED on the root
# window first. The command sees DISPLAY and KUTRESK_XVFB=1; the server stops when it ends.
set -euo pipefail

if [ "$#" -lt 1 ]; then
    echo "usage: $0 COMMAND [ARGS...]" >&2
    exit 2
fi

workdir=$(mktemp -d "${TMPDIR:-/tmp}/kutresk-xvfb.XXXXXX")
xvfb_pid=""
cleanup() {
    if [ -n "$xvfb_pid" ]; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
    fi
    rm -rf "$workdir"
}
trap cleanup EXIT

Xvfb -displayfd 3 -noreset -nolisten tcp -screen 0 1280x1024x24 \
    3>"$workdir/display" 2>"$workdir/xvfb.log" &
xvfb_pid=$!

for _ in $(seq 1 100); do
    if [ -s "$workdir/display" ] || ! kill -0 "$xvfb_pid" 2>/dev/null; then
        break
    fi
    sleep 0.05
done
number=$(tr -d '[:space:]' <"$workdir/display")
if [ -z "$number" ]; then
    echo "Xvfb did not start:" >&2
    cat "$workdir/xvfb.log" >&2
    exit 1
fi
export DISPLAY=":$number"

python3 - <<'PY'
import ctypes
import sys

x11 = ctypes.CDLL("libX11.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XDefaultRootWindow.restype = ctypes.c_ulong
x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x11.XInternAtom.restype = ctypes.c_ulong
x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x11.XChangeProperty.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_ulong,
                                ctypes.c_int, ctypes.c_int, ctypes.c_void_p, ctypes.c_int]
x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
x11.XCloseDisplay.argtypes = [ctypes.c_void_p]

# What an EWMH window manager provides; JUCE looks these up without creating them.
names = [
    "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "WM_CHANGE_STATE", "WM_STATE",
    "_NET_WM_PING", "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_NORMAL",
    "_NET_WM_WINDOW_TYPE_COMBO", "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN",
    "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_ABOVE", "_NET_WM_STATE_FULLSCREEN",
    "_NET_WM_ALLOWED_ACTIONS", "_NET_WM_ACTION_RESIZE", "_NET_WM_ACTION_FULLSCREEN",
    "_NET_WM_ACTION_MINIMIZE", "_NET_WM_ACTION_CLOSE", "_NET_FRAME_EXTENTS", "_MOTIF_WM_HINTS",
]

display = x11.XOpenDisplay(None)
if not display:
    sys.exit("cannot open the Xvfb display")
atoms = (ctypes.c_ulong * len(names))(*[x11.XInternAtom(display, n.encode(), False) for n in names])
supported = x11.XInternAtom(display, b"_NET_SUPPORTED", False)
XA_ATOM, PROP_MODE_REPLACE = 4, 0
x11.XChangeProperty(display, x11.XDefaultRootWindow(display), supported, XA_ATOM, 32,
                    PROP_MODE_REPLACE, ctypes.cast(atoms, ctypes.c_void_p), len(names))
x11.XSync(display, False)
x11.XCloseDisplay(display)
PY

export KUTRESK_XVFB=1
status=0
"$@" || status=$?
exit "$status"
