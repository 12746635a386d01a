#!/bin/sh
# Started without a reachable display, a program says so in one line and exits with a failure.
program="$1"
for display in unset :98; do
    if [ "$display" = unset ]; then
        output=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" 2>&1)
    else
        output=$(env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY="$display" "$program" 2>&1)
    fi
    status=$?
    lines=$(printf '%s\n' "$output" | wc -l)
    if [ "$status" -eq 0 ] || [ "$status" -ge 128 ] || [ "$lines" -ne 1 ]; then
        echo "display $display: exit status $status, $lines lines:"
        printf '%s\n' "$output"
        exit 1
    fi
    echo "display $display: $output"
done
