#!/bin/sh
# Orvik's text console: the user's own login shell, in the folder the shell was in.
case "$SHELL" in
/*) [ -f "$SHELL" ] && [ -x "$SHELL" ] && exec "$SHELL" ;;
esac
exec /bin/sh
