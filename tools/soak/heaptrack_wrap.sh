#!/bin/sh
# Runs the game under heaptrack for `soak.py --wrap`: heaptrack's own script prints to standard
# output, which is the driver's, so this starts its interpreter on a FIFO by hand.
# HEAPTRACK_OUT names the output (HEAPTRACK_OUT.zst); read it with heaptrack_print -f.
out="${HEAPTRACK_OUT:?set HEAPTRACK_OUT to the output path without .zst}"
lib="${HEAPTRACK_LIB:-/usr/lib/heaptrack}"
fifo="$out.fifo"
rm -f "$fifo" && mkfifo "$fifo" || exit 2
"$lib/libexec/heaptrack_interpret" < "$fifo" | zstd -q -1 > "$out.zst" &
LD_PRELOAD="$lib/libheaptrack_preload.so" DUMP_HEAPTRACK_OUTPUT="$fifo" "$@"
code=$?
wait
rm -f "$fifo"
exit $code
